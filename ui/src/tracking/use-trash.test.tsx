// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { counterListPrintJobs } from "../orders/print-commands";
import { useNavigation } from "../shell/navigation-context";
import { probeCounter } from "../test-support/counter-probe";
import { counterTrashOrder } from "./commands";
import { useOpenOrder } from "../orders/open-order";
import { useTrash } from "./use-trash";

const ORDER = { orderId: "o-1", orderNumber: "B-1", promisedAt: null, pieces: [], printJobs: [] };

vi.mock(
  "../shell/commands",
  async () => (await import("../test-support/signed-in")).signedInShellCommands,
);
vi.mock("../orders/catalogue-commands", () => ({
  counterGetCatalogue: vi.fn(async () => ({ garments: [], services: [], rates: [] })),
}));
vi.mock("../orders/commands", () => ({ counterGetOrder: vi.fn(async () => ORDER) }));
vi.mock("../orders/print-commands", () => ({ counterListPrintJobs: vi.fn(async () => []) }));
vi.mock("./commands", () => ({
  counterTrashOrder: vi.fn(async () => null),
  counterSearchOrders: vi.fn(async () => []),
  counterOrderQueueCounts: vi.fn(async () => null),
  counterListTrashRequests: vi.fn(async () => []),
}));

const signedInCounter = () =>
  probeCounter(() => ({ nav: useNavigation(), order: useOpenOrder(), trash: useTrash() }));

beforeEach(() => vi.clearAllMocks());

describe("trashing the open order from its detail page", () => {
  // Leaving for the print queue must reload its jobs, and leaving for New order must close the
  // trashed order: both are what a navigation choice does and a bare page change does not.
  it.each(["queue", "order", "dashboard"])("returns to %s as a navigation choice", async (page) => {
    const probe = await signedInCounter();
    await act(async () => probe().nav.choose(page));
    await act(() => probe().order.openOrderById("o-1"));
    expect(probe().nav.page).toBe("detail");
    expect(probe().order.detailBack.page).toBe(page);
    const jobLoads = vi.mocked(counterListPrintJobs).mock.calls.length;

    await act(() => probe().trash("o-1", "B-1"));
    expect(counterTrashOrder).toHaveBeenCalledWith("o-1");
    expect(probe().nav.page).toBe(page);
    expect(vi.mocked(counterListPrintJobs).mock.calls.length - jobLoads).toBe(
      page === "queue" ? 1 : 0,
    );
    expect(probe().order.openOrder === null).toBe(page === "order");
  });

  it("stays put when the order was trashed from another page", async () => {
    const probe = await signedInCounter();
    await act(() => probe().order.openOrderById("o-1"));
    await act(async () => probe().nav.choose("orders"));
    await act(() => probe().trash("o-1", "B-1"));
    expect(counterTrashOrder).toHaveBeenCalledWith("o-1");
    expect(probe().nav.page).toBe("orders");
    expect(probe().nav.stack).toEqual(["order", "detail"]);
  });
});
