// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { counterGetOrder } from "./commands";
import type { OrderDetail } from "./records";
import { useNavigation } from "../shell/navigation-context";
import { useNotices } from "../shell/notices";
import { probeCounter } from "../test-support/counter-probe";
import { useOpenOrder } from "./open-order";

vi.mock(
  "../shell/commands",
  async () => (await import("../test-support/signed-in")).signedInShellCommands,
);
vi.mock("../orders/catalogue-commands", () => ({
  counterGetCatalogue: vi.fn(async () => ({ garments: [], services: [], rates: [] })),
}));
vi.mock("./commands", () => ({ counterGetOrder: vi.fn() }));
vi.mock("./print-commands", () => ({ counterListPrintJobs: vi.fn(async () => []) }));
vi.mock("../tracking/commands", () => ({
  counterSearchOrders: vi.fn(async () => []),
  counterOrderQueueCounts: vi.fn(async () => null),
  counterListTrashRequests: vi.fn(async () => []),
}));

const order = (id: string) =>
  ({
    orderId: id,
    orderNumber: `B-${id}`,
    promisedAt: null,
    pieces: [],
    printJobs: [],
  }) as unknown as OrderDetail;

// Replies the test hands out itself, in the order it chooses.
function heldReplies() {
  const waiting = new Map<string, (reply: OrderDetail | null) => void>();
  vi.mocked(counterGetOrder).mockImplementation(
    (id: string) => new Promise((resolve) => waiting.set(id, resolve)),
  );
  return (id: string, reply: OrderDetail | null) => act(async () => waiting.get(id)!(reply));
}

const probeOrders = () =>
  probeCounter(() => ({ nav: useNavigation(), open: useOpenOrder(), notices: useNotices() }));

beforeEach(() => vi.clearAllMocks());

describe("opening an order whose reply comes late", () => {
  it("opens it when the user is still where they asked", async () => {
    const reply = heldReplies();
    const probe = await probeOrders();
    await act(async () => probe().nav.choose("dashboard"));
    let opened!: Promise<void>;
    act(() => void (opened = probe().open.openOrderById("o-1")));
    await reply("o-1", order("o-1"));
    await act(() => opened);
    expect(probe().nav.page).toBe("detail");
    expect(probe().open.openOrder?.orderId).toBe("o-1");
  });

  it.each([
    ["an order", order("o-1")],
    ["a refusal", null],
  ])("drops %s once the user moved to another page", async (_, answer) => {
    const reply = heldReplies();
    const probe = await probeOrders();
    await act(async () => probe().nav.choose("dashboard"));
    let opened!: Promise<void>;
    act(() => void (opened = probe().open.openOrderById("o-1")));
    await act(async () => probe().nav.choose("orders"));
    await reply("o-1", answer);
    await act(() => opened);
    expect(probe().nav.page).toBe("orders");
    expect(probe().open.openOrder).toBeNull();
    expect(probe().notices.error).toBe("");
  });

  it("opens the order asked for last when an earlier reply arrives after it", async () => {
    const reply = heldReplies();
    const probe = await probeOrders();
    await act(async () => probe().nav.choose("orders"));
    let first!: Promise<void>;
    let second!: Promise<void>;
    act(() => void (first = probe().open.openOrderById("o-1")));
    act(() => void (second = probe().open.openOrderById("o-2")));
    await reply("o-2", order("o-2"));
    await reply("o-1", order("o-1"));
    await act(() => Promise.all([first, second]));
    expect(probe().open.openOrder?.orderId).toBe("o-2");
  });
});
