import { describe, expect, it } from "vitest";
import type { SalesSummary } from "./records";
import { methodRows, salesCards, serviceRows, staffRows } from "./sales-figures";

const summary = (profitMinor: number | null): SalesSummary => ({
  orders: 3,
  pieces: 1,
  grossMinor: 110000,
  discountMinor: 10000,
  netBilledMinor: 100000,
  averageOrderMinor: 33333,
  collectedMinor: 60000,
  refundedMinor: 5000,
  advanceCollectedMinor: 0,
  balanceCollectedMinor: 0,
  advanceRefundedMinor: 0,
  balanceRefundedMinor: 0,
  netCollectedMinor: 55000,
  cancelledCount: 0,
  cancelledMinor: 0,
  expensesMinor: 70000,
  profitMinor,
  byMethod: [],
  byStatus: [],
  byStaff: [],
  byService: [],
});

describe("the figure cards", () => {
  it("show the six figures in order", () => {
    expect(salesCards(summary(-15000))).toEqual([
      { label: "Orders", value: "3", hint: "1 piece", tone: "neutral" },
      { label: "Billed", value: "₹1,000.00", hint: "Average ₹333.33 per order", tone: "neutral" },
      { label: "Discounts", value: "₹100.00", tone: "neutral" },
      { label: "Collected", value: "₹550.00", hint: "Payments taken", tone: "good" },
      { label: "Expenses", value: "₹700.00", hint: "By day of the expense", tone: "neutral" },
      { label: "Profit", value: "-₹150.00", hint: "Collected minus expenses", tone: "bad" },
    ]);
  });

  it.each([
    [null, "—", "Not shown while filters are on", "neutral"],
    [0, "₹0.00", "Collected minus expenses", "neutral"],
    [250, "₹2.50", "Collected minus expenses", "neutral"],
  ])("show a profit of %o as %o", (profit, value, hint, tone) => {
    expect(salesCards(summary(profit))[5]).toEqual({ label: "Profit", value, hint, tone });
  });
});

describe("the breakdown rows", () => {
  it("name each method with its payments and what went back", () => {
    expect(
      methodRows([
        { method: "bank_transfer", collectedMinor: 50000, refundedMinor: 0, payments: 1 },
        { method: "upi", collectedMinor: 120000, refundedMinor: 2500, payments: 4 },
      ]),
    ).toEqual([
      { key: "bank_transfer", name: "Bank transfer", detail: "1 payment", value: "₹500.00" },
      { key: "upi", name: "UPI", detail: "4 payments", value: "₹1,200.00 (₹25.00 back)" },
    ]);
  });

  it("show a staff member without a name as a former account, with money net of refunds", () => {
    expect(
      staffRows([
        {
          staffId: "s-9",
          name: null,
          orders: 1,
          netBilledMinor: 40000,
          collectedMinor: 10000,
          refundedMinor: 30000,
        },
      ]),
    ).toEqual([
      { key: "s-9", name: "Former account", detail: "1 order, ₹400.00 billed", value: "-₹200.00" },
    ]);
  });

  it("give each service its pieces before discount", () => {
    expect(serviceRows([{ service: "Dry clean", pieces: 2, amountMinor: 90000 }])).toEqual([
      {
        key: "Dry clean",
        name: "Dry clean",
        detail: "2 pieces, before discount",
        value: "₹900.00",
      },
    ]);
  });
});
