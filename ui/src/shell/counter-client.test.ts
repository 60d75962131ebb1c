import { afterEach, describe, expect, it, vi } from "vitest";
import { callCounter, errorClause, errorText, OUTSIDE_HOST_TEXT } from "./counter-client";
import { counterBootstrap } from "./commands";
import { SingleFlightGuard } from "./single-flight-guard";

afterEach(() => vi.unstubAllGlobals());

describe("callCounter", () => {
  it("fails outside the host before sending anything", async () => {
    vi.stubGlobal("window", {});
    await expect(callCounter("counter_bootstrap")).rejects.toThrow(OUTSIDE_HOST_TEXT);
    vi.stubGlobal("window", undefined);
    await expect(counterBootstrap()).rejects.toThrow(OUTSIDE_HOST_TEXT);
  });
});

describe("errorText", () => {
  it.each([
    ["", "Something went wrong."],
    [null, "Something went wrong."],
    [undefined, "Something went wrong."],
    [new Error(""), "Something went wrong."],
    ["Incorrect name or PIN.", "Incorrect name or PIN."],
    [new Error("Order search page is out of range."), "Order search page is out of range."],
    [{ message: "From another realm." }, "From another realm."],
    [42, "42"],
  ])("of %o is %s", (value, text) => {
    expect(errorText(value)).toBe(text);
  });
});

describe("errorClause", () => {
  it.each([
    [new Error("Printer offline"), "Printer offline"],
    [
      new Error("Configure both bill and tag printers in Admin settings."),
      "Configure both bill and tag printers in Admin settings",
    ],
    [new Error("Wait..."), "Wait.."],
    [new Error(""), "Something went wrong"],
    [undefined, "Something went wrong"],
  ])("of %o is %s", (value, clause) => {
    expect(errorClause(value)).toBe(clause);
  });
});

describe("SingleFlightGuard", () => {
  it("drops a second start while the first runs, and runs again after it ended", async () => {
    const guard = new SingleFlightGuard();
    let finish!: () => void;
    const action = vi.fn(() => new Promise<void>((done) => (finish = done)));
    const first = guard.run(action);
    await guard.run(action);
    expect(action).toHaveBeenCalledTimes(1);
    finish();
    await first;
    await guard
      .run(async () => {
        throw new Error("printer offline");
      })
      .catch((error: Error) => expect(error.message).toBe("printer offline"));
    const again = guard.run(action);
    finish();
    await again;
    expect(action).toHaveBeenCalledTimes(2);
  });
});
