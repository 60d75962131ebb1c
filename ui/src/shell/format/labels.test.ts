import { describe, expect, it } from "vitest";
import { countLabel, dayHeading, groupByShopDay, methodLabel } from "./labels";
import { formatInr } from "./money";
import { platformDates } from "./test-dates";

describe("formatInr", () => {
  it.each([
    [0, "₹0.00"],
    [-0, "₹0.00"],
    [5, "₹0.05"],
    [-5, "-₹0.05"],
    [100, "₹1.00"],
    [12345678, "₹1,23,456.78"],
    [-12345678, "-₹1,23,456.78"],
    [1000000000, "₹1,00,00,000.00"],
  ])("of %i paise is %s", (paise, text) => {
    expect(formatInr(paise)).toBe(text);
  });
});

describe("methodLabel and countLabel", () => {
  it.each([
    ["cash", "Cash"],
    ["upi", "UPI"],
    ["card", "Card"],
    ["bank_transfer", "Bank transfer"],
    ["credit", "Credit (older orders)"],
    ["other", "Other"],
    ["cheque", "cheque"],
    ["toString", "toString"],
  ])("%s is shown as %s", (method, label) => {
    expect(methodLabel(method)).toBe(label);
  });

  it("adds s unless the count is exactly one", () => {
    expect([countLabel(1, "piece"), countLabel(0, "piece"), countLabel(2, "order")]).toEqual([
      "1 piece",
      "0 pieces",
      "2 orders",
    ]);
  });
});

describe("dayHeading", () => {
  it.each([
    ["2025-03-01", "Today"],
    ["2025-02-28", "Yesterday"],
    ["2025-02-27", "27 Feb 2025"],
    ["2025-03-02", "02 Mar 2025"],
  ])("of %s on 1 March is %s", (date, heading) => {
    expect(dayHeading(date, "2025-03-01")).toBe(platformDates(heading));
  });
});

describe("groupByShopDay", () => {
  it("groups runs of the same shop day and keeps the list's order", () => {
    const orders = [
      { id: "a", receivedAt: "2025-01-05T18:40:00Z" }, // 00:10 on 6 Jan in the shop
      { id: "b", receivedAt: "2025-01-05T18:20:00Z" }, // 23:50 on 5 Jan
      { id: "c", receivedAt: "2025-01-05 10:00:00" },
      { id: "d", receivedAt: "2025-01-04T06:00:00Z" },
      { id: "e", receivedAt: "2025-01-05T08:00:00Z" },
    ];
    const groups = groupByShopDay(orders, "2025-01-06");
    expect(groups.map((g) => [g.date, g.heading, g.orders.map((o) => o.id).join("")])).toEqual([
      ["2025-01-06", "Today", "a"],
      ["2025-01-05", "Yesterday", "bc"],
      ["2025-01-04", platformDates("04 Jan 2025"), "d"],
      ["2025-01-05", "Yesterday", "e"],
    ]);
  });

  it("gives no groups for no orders", () => {
    expect(groupByShopDay([], "2025-01-06")).toEqual([]);
  });
});
