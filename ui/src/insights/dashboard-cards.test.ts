import { describe, expect, it } from "vitest";
import { dashboardCards } from "./dashboard-cards";
import type { DashboardOverview, SalesSummary } from "./records";
import { summaryOf } from "./test-points";

function overview(figures: {
  today?: Partial<SalesSummary>;
  month?: Partial<SalesSummary>;
  receivable?: { orders: number; minor: number };
  lowStockCount?: number;
}): DashboardOverview {
  return {
    generatedAt: "2025-03-05T10:00:00.000Z",
    todayDate: "2025-03-05",
    monthStartDate: "2025-03-01",
    today: summaryOf(figures.today),
    monthToDate: summaryOf(figures.month),
    queue: { received: 0, inProcess: 0, ready: 0 },
    receivable: figures.receivable ?? { orders: 0, minor: 0 },
    readyWaiting: { total: 0, orders: [] },
    inProcess: { total: 0, orders: [] },
    lowStockCount: figures.lowStockCount ?? 0,
    recentOrders: [],
  };
}

const card = (cards: ReturnType<typeof dashboardCards>, row: "today" | "month", label: string) =>
  cards[row].find((entry) => entry.label === label)!;

describe("the dashboard cards", () => {
  it("show a day without orders with zero pieces and no billing hint", () => {
    const cards = dashboardCards(overview({}));
    expect(cards.today.map((entry) => [entry.label, entry.value, entry.hint, entry.tone])).toEqual([
      ["Orders", "0", "0 pieces · see customers", "neutral"],
      ["Billed", "₹0.00", undefined, "neutral"],
      ["Collected", "₹0.00", "See who paid", "good"],
      ["To collect", "₹0.00", "Nothing owed", "neutral"],
      ["Low stock", "0", "Inventory items at or below minimum", "neutral"],
    ]);
  });

  it.each([
    [1, "1 piece · see customers"],
    [2, "2 pieces · see customers"],
  ])("count %d pieces in the singular or plural", (pieces, hint) => {
    const cards = dashboardCards(overview({ today: { pieces }, month: { pieces } }));
    expect(card(cards, "today", "Orders").hint).toBe(hint);
    expect(card(cards, "month", "Orders").hint).toBe(hint);
  });

  it.each([
    [{ orders: 1, minor: 25_000 }, "1 order with a balance", "warn"],
    [{ orders: 2, minor: 25_000 }, "2 orders with a balance", "warn"],
    [{ orders: 0, minor: 0 }, "Nothing owed", "neutral"],
  ])("tell what is owed on %j", (receivable, hint, tone) => {
    const owed = card(dashboardCards(overview({ receivable })), "today", "To collect");
    expect([owed.hint, owed.tone]).toEqual([hint, tone]);
  });

  it("name the day's discount and refunds, and warn of low stock", () => {
    const cards = dashboardCards(
      overview({
        today: { discountMinor: 5_000, refundedMinor: 12_050, netCollectedMinor: 100_000 },
        lowStockCount: 3,
      }),
    );
    expect(card(cards, "today", "Billed").hint).toBe("₹50.00 discount given");
    expect(card(cards, "today", "Collected").hint).toBe("After ₹120.50 refunded");
    expect(card(cards, "today", "Low stock").tone).toBe("warn");
  });

  it.each([
    ["the core's profit", { profitMinor: -2_000, netCollectedMinor: 9_000 }, "-₹20.00", "bad"],
    [
      "money in less expenses when none",
      { profitMinor: null, netCollectedMinor: 9_000, expensesMinor: 4_000 },
      "₹50.00",
      "good",
    ],
    [
      "expenses above money in",
      { profitMinor: null, netCollectedMinor: 1_000, expensesMinor: 4_000 },
      "-₹30.00",
      "bad",
    ],
  ] as const)("show as profit %s", (_, month, value, tone) => {
    const profit = card(dashboardCards(overview({ month })), "month", "Profit");
    expect([profit.value, profit.tone]).toEqual([value, tone]);
  });

  it("open the Sales screen from the order and collected cards only", () => {
    const cards = dashboardCards(overview({}));
    const opens = [...cards.today, ...cards.month]
      .filter((entry) => entry.opens)
      .map((entry) => [entry.label, entry.opens]);
    expect(opens).toEqual([
      ["Orders", { preset: "today", tab: "orders" }],
      ["Collected", { preset: "today", tab: "transactions" }],
      ["Orders", { preset: "month", tab: "orders" }],
      ["Collected", { preset: "month", tab: "transactions" }],
    ]);
  });
});
