import { afterEach, describe, expect, it, vi } from "vitest";
import { counterLock } from "../accounts/commands";
import { counterSetBackupMirror } from "../backup/commands";
import { counterGetOrder } from "../orders/commands";
import { counterListPrintJobs } from "../orders/print-commands";
import { counterBootstrap } from "../shell/commands";
import { counterSearchOrders } from "../tracking/commands";

function installBridge(reply: (command: string, args: unknown) => Promise<unknown>) {
  const invoke = vi.fn(reply);
  vi.stubGlobal("window", { __TAVOLINE__: { invoke } });
  return invoke;
}

afterEach(() => vi.unstubAllGlobals());

describe("the command wrappers", () => {
  it("sends the arguments each wrapper names", async () => {
    const invoke = installBridge(async () => null);
    await counterBootstrap();
    await counterLock();
    await counterSearchOrders("asha");
    await counterListPrintJobs();
    await counterSetBackupMirror(null);
    expect(invoke.mock.calls).toEqual([
      ["counter_bootstrap", {}],
      ["counter_lock", {}],
      ["counter_search_orders", { query: "asha", offset: 0, limit: 50, filter: "all" }],
      ["counter_list_print_jobs", {}],
      ["counter_set_backup_mirror", { directory: null }],
    ]);
    expect(Object.keys(invoke.mock.calls[3][1] as object)).toEqual([]);
  });

  it("passes replies and refusals on unchanged", async () => {
    installBridge(async (command) => {
      if (command === "counter_get_order") return null;
      throw new Error("Log in before using the local counter.");
    });
    await expect(counterGetOrder("gone")).resolves.toBeNull();
    await expect(counterLock()).rejects.toThrow("Log in before using the local counter.");
  });
});
