// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { useNavigation } from "../shell/navigation-context";
import { useSession } from "../shell/session";
import { probeCounter } from "../test-support/counter-probe";
import { counterListTrashRequests, counterOrderQueueCounts, counterSearchOrders } from "./commands";
import { useOrderQueue } from "./order-queue";
import type { OrderSummary } from "./records";

vi.mock(
  "../shell/commands",
  async () => (await import("../test-support/signed-in")).signedInShellCommands,
);
vi.mock("../accounts/commands", () => ({ counterLock: vi.fn(async () => null) }));
vi.mock("../orders/catalogue-commands", () => ({ counterGetCatalogue: vi.fn(async () => ({})) }));
vi.mock("../orders/print-commands", () => ({ counterListPrintJobs: vi.fn(async () => []) }));
vi.mock("./commands", () => ({
  counterSearchOrders: vi.fn(),
  counterOrderQueueCounts: vi.fn(async () => ({ open: 3, collected: 1, all: 4 })),
  counterListTrashRequests: vi.fn(async () => []),
}));

const rows = (count: number, from = 0) =>
  Array.from({ length: count }, (_, i) => ({ id: `o-${from + i}` }) as OrderSummary);

// Each search waits until the test answers it, so replies can come in any order.
const answers: Array<(rows: OrderSummary[]) => void> = [];
beforeEach(() => {
  vi.clearAllMocks();
  answers.length = 0;
  vi.mocked(counterSearchOrders).mockImplementation(
    () => new Promise((done) => answers.push(done)),
  );
});

async function ordersPage() {
  const probe = await probeCounter(() => ({
    queue: useOrderQueue(),
    nav: useNavigation(),
    session: useSession(),
  }));
  await act(async () => probe().nav.choose("orders"));
  return probe;
}

// Answers the index-th search once it was sent.
async function answer(index: number, reply: OrderSummary[]) {
  await vi.waitFor(() => expect(answers.length).toBeGreaterThan(index));
  await act(async () => answers[index](reply));
}

describe("the order queue", () => {
  it("offers more after every page of exactly 50 rows, and stops after a shorter one", async () => {
    const probe = await ordersPage();
    await vi.waitFor(() => expect(counterSearchOrders).toHaveBeenLastCalledWith("", 0, 50, "open"));
    await answer(0, rows(50));
    expect(probe().queue.more).toBe(true);

    await act(async () => probe().queue.loadMore());
    // A second press while the page is fetched asks nothing more.
    await act(async () => probe().queue.loadMore());
    expect(counterSearchOrders).toHaveBeenCalledTimes(2);
    expect(counterSearchOrders).toHaveBeenLastCalledWith("", 50, 50, "open");
    await answer(1, rows(50, 50));
    expect(probe().queue.rows).toHaveLength(100);
    expect(probe().queue.more).toBe(true);

    await act(async () => probe().queue.loadMore());
    await answer(2, []);
    expect(probe().queue.rows).toHaveLength(100);
    expect(probe().queue.more).toBe(false);
    expect(probe().queue.loading).toBe(false);
  });

  it("asks for a segment's list as the page opens, beside the counts, with no timer", async () => {
    vi.useFakeTimers();
    try {
      await ordersPage();
      expect(counterSearchOrders).toHaveBeenCalledTimes(1);
      expect(counterSearchOrders).toHaveBeenLastCalledWith("", 0, 50, "open");
      expect(counterOrderQueueCounts).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });

  it("asks for an administrator's trash requests as the page opens, for the panel's first load", async () => {
    const probe = await ordersPage();
    expect(counterListTrashRequests).toHaveBeenCalledTimes(1);
    await expect(probe().queue.takeEarlyTrashRequests()).resolves.toEqual([]);
    expect(probe().queue.takeEarlyTrashRequests()).toBeNull();
  });

  it("keeps the rows drawn when a reload brings the same orders", async () => {
    const probe = await ordersPage();
    await answer(0, rows(3));
    const drawn = probe().queue.rows;
    await act(async () => probe().queue.reload());
    await answer(1, rows(3));
    expect(probe().queue.rows).toBe(drawn);
    await act(async () => probe().queue.reload());
    await answer(2, [...rows(2), { ...rows(3)[2], balanceMinor: 100 }]);
    expect(probe().queue.rows).not.toBe(drawn);
    expect(probe().queue.rows[2].balanceMinor).toBe(100);
  });

  it("drops a further page when the text changed while it was fetched", async () => {
    vi.useFakeTimers();
    try {
      const probe = await ordersPage();
      await answer(0, rows(50));
      await act(async () => probe().queue.loadMore());
      await act(async () => probe().queue.setText("Meera"));
      // Answered at once: waiting for it would move the held clock on.
      await act(async () => answers[1](rows(50, 50)));
      expect(probe().queue.rows).toHaveLength(50);
      // The search for the new text waits 180 ms, and sends the filter "all".
      await act(async () => vi.advanceTimersByTime(179));
      expect(counterSearchOrders).toHaveBeenCalledTimes(2);
      await act(async () => vi.advanceTimersByTime(1));
      expect(counterSearchOrders).toHaveBeenLastCalledWith("Meera", 0, 50, "all");
      await answer(2, rows(1, 500));
      expect(probe().queue.rows.map((row) => row.id)).toEqual(["o-500"]);
      expect(probe().queue.more).toBe(false);
    } finally {
      vi.useRealTimers();
    }
  });

  it("forgets the text, segment, counts and rows at lock", async () => {
    const probe = await ordersPage();
    await answer(0, rows(50));
    await act(async () => probe().queue.setSegment("collected"));
    await act(async () => probe().queue.setText("  "));
    expect(probe().queue.counts).toEqual({ open: 3, collected: 1, all: 4 });
    await act(() => probe().session.lock());
    const queue = probe().queue;
    expect([queue.text, queue.segment, queue.counts, queue.rows, queue.more]).toEqual([
      "",
      "open",
      null,
      [],
      false,
    ]);
    // Signed out, nothing is asked.
    expect(counterOrderQueueCounts).toHaveBeenCalledTimes(1);
  });
});
