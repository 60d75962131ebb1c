import { describe, expect, it } from "vitest";
import {
  bucketUsed,
  figuresRequest,
  initialSalesState,
  offeredBuckets,
  pagerState,
  salesFilter,
  salesScreenReducer,
  tableRequest,
  type SalesAction,
  type SalesScreenState,
} from "./sales-screen-state";

// 10:00 shop time on 14 Mar 2025.
const NOW = new Date("2025-03-14T04:30:00Z");

const apply = (state: SalesScreenState, ...actions: SalesAction[]) =>
  actions.reduce(salesScreenReducer, state);

const custom = (fromDate: string, fromTime: string, toDate: string, toTime: string) =>
  apply(
    initialSalesState(null, NOW),
    { type: "preset", preset: "custom", now: NOW },
    { type: "range", field: "fromDate", value: fromDate },
    { type: "range", field: "fromTime", value: fromTime },
    { type: "range", field: "toDate", value: toDate },
    { type: "range", field: "toTime", value: toTime },
  );

describe("the first state", () => {
  it.each([
    [null, "today", "2025-03-14", "2025-03-15", "orders"],
    [{ preset: "month", tab: "orders" }, "month", "2025-03-01", "2025-04-01", "orders"],
    [{ preset: "last7", tab: "transactions" }, "last7", "2025-03-08", "2025-03-15", "transactions"],
    [{ preset: "custom", tab: "other" }, "today", "2025-03-14", "2025-03-15", "orders"],
  ])("opened with %o starts on %s", (view, preset, fromDate, toDate, tab) => {
    const state = initialSalesState(view, NOW);
    expect(state).toMatchObject({ preset, tab, offset: 0, methods: [], staffId: "", search: "" });
    expect(state.range).toEqual({ fromDate, fromTime: "00:00", toDate, toTime: "00:00" });
  });
});

describe("the table offset", () => {
  const onPage3 = apply(initialSalesState(null, NOW), { type: "page", offset: 50 });

  it.each<[string, SalesAction, number]>([
    ["another preset", { type: "preset", preset: "yesterday", now: NOW }, 0],
    ["custom, which keeps the range", { type: "preset", preset: "custom", now: NOW }, 0],
    ["a range field", { type: "range", field: "toTime", value: "12:00" }, 0],
    ["a payment method", { type: "method", method: "upi" }, 0],
    ["a staff member", { type: "staff", staffId: "s-1" }, 0],
    ["discounted orders only", { type: "discountedOnly", on: true }, 0],
    ["the tab", { type: "tab", tab: "transactions" }, 0],
    ["a graph bucket", { type: "bucket", bucket: "day" }, 50],
    ["Refresh", { type: "refresh", now: NOW }, 50],
    ["typing a search without applying it", { type: "typeSearch", text: "ravi" }, 50],
    ["choosing the preset already chosen", { type: "preset", preset: "today", now: NOW }, 50],
  ])("after %s is %i", (_, action, offset) => {
    expect(salesScreenReducer(onPage3, action).offset).toBe(offset);
  });

  it("goes back to 0 when an applied search changes, not when the same text is applied again", () => {
    const searched = apply(
      onPage3,
      { type: "typeSearch", text: "  ravi " },
      { type: "applySearch" },
      { type: "page", offset: 25 },
    );
    expect(searched).toMatchObject({ search: "ravi", offset: 25 });
    expect(
      apply(searched, { type: "typeSearch", text: "ravi" }, { type: "applySearch" }).offset,
    ).toBe(25);
    expect(
      apply(searched, { type: "typeSearch", text: "   " }, { type: "applySearch" }),
    ).toMatchObject({ search: "", offset: 0 });
  });
});

describe("the filter sent", () => {
  it("keeps the methods in the order they were switched on and a second press removes one", () => {
    const state = apply(
      initialSalesState(null, NOW),
      { type: "method", method: "upi" },
      { type: "method", method: "cash" },
      { type: "method", method: "card" },
      { type: "method", method: "upi" },
    );
    expect(salesFilter(state).paymentMethods).toEqual(["cash", "card"]);
  });

  it("leaves out the staff member and the search until they are chosen, in the command's key order", () => {
    const plain = initialSalesState(null, NOW);
    expect(salesFilter(plain)).toEqual({
      from: "2025-03-14T00:00",
      to: "2025-03-15T00:00",
      paymentMethods: [],
      statuses: [],
      discountedOnly: false,
      includeCancelled: false,
    });
    const narrowed = apply(
      plain,
      { type: "staff", staffId: "s-1" },
      { type: "typeSearch", text: " 9876 " },
      { type: "applySearch" },
      { type: "discountedOnly", on: true },
    );
    expect(Object.keys(salesFilter(narrowed))).toEqual([
      "from",
      "to",
      "paymentMethods",
      "statuses",
      "staffId",
      "search",
      "discountedOnly",
      "includeCancelled",
    ]);
    expect(salesFilter(narrowed)).toMatchObject({ staffId: "s-1", search: "9876" });
  });

  it("typing a search changes no request until it is applied", () => {
    const state = initialSalesState(null, NOW);
    const typed = salesScreenReducer(state, { type: "typeSearch", text: "ravi" });
    expect(figuresRequest(typed)!.key).toBe(figuresRequest(state)!.key);
    expect(tableRequest(typed)!.key).toBe(tableRequest(state)!.key);
  });

  it("a bucket asks again for the figures only; the tab and the page ask again for the table only", () => {
    const state = custom("2025-03-01", "00:00", "2025-03-02", "00:00");
    const byDay = salesScreenReducer(state, { type: "bucket", bucket: "day" });
    expect(figuresRequest(byDay)!.key).not.toBe(figuresRequest(state)!.key);
    expect(tableRequest(byDay)!.key).toBe(tableRequest(state)!.key);
    for (const action of [
      { type: "tab", tab: "transactions" },
      { type: "page", offset: 25 },
    ] as const) {
      const moved = salesScreenReducer(state, action);
      expect(figuresRequest(moved)!.key).toBe(figuresRequest(state)!.key);
      expect(tableRequest(moved)!.key).not.toBe(tableRequest(state)!.key);
    }
    const refreshed = salesScreenReducer(state, { type: "refresh", now: NOW });
    expect(figuresRequest(refreshed)!.key).not.toBe(figuresRequest(state)!.key);
    expect(tableRequest(refreshed)!.key).not.toBe(tableRequest(state)!.key);
  });

  it.each([
    ["a cleared From date", custom("", "00:00", "2025-03-02", "00:00")],
    ["an end before the start", custom("2025-03-02", "00:00", "2025-03-01", "00:00")],
    ["more than 10 years", custom("2010-01-01", "00:00", "2025-01-01", "00:00")],
  ])("asks for nothing with %s", (_, state) => {
    expect(figuresRequest(state)).toBeNull();
    expect(tableRequest(state)).toBeNull();
    expect(offeredBuckets(state)).toEqual([]);
  });

  it("asks for the table page of the current tab with 25 rows", () => {
    const state = apply(
      initialSalesState(null, NOW),
      { type: "page", offset: 50 },
      { type: "tab", tab: "transactions" },
    );
    expect(tableRequest(state)).toMatchObject({ tab: "transactions", offset: 0, limit: 25 });
  });
});

describe("the graph bucket", () => {
  it.each([
    [
      "2 days",
      custom("2025-03-01", "00:00", "2025-03-03", "00:00"),
      ["hour", "day", "month"],
      "hour",
    ],
    [
      "3 days",
      custom("2025-03-01", "00:00", "2025-03-04", "00:00"),
      ["hour", "day", "month"],
      "day",
    ],
    ["40 days", custom("2025-01-01", "00:00", "2025-02-10", "00:00"), ["day", "month"], "day"],
    ["93 days", custom("2025-01-01", "00:00", "2025-04-04", "00:00"), ["day", "month"], "month"],
    ["400 days", custom("2024-01-01", "00:00", "2025-02-04", "00:00"), ["month"], "month"],
  ])("a period of %s offers %o and uses %s", (_, state, offered, used) => {
    expect(offeredBuckets(state)).toEqual(offered);
    expect(bucketUsed(state)).toBe(used);
    expect(figuresRequest(state)!.bucket).toBe(used);
  });

  it("falls back to the default while the choice is not offered and comes back with it", () => {
    const oneDay = apply(custom("2025-03-01", "00:00", "2025-03-02", "00:00"), {
      type: "bucket",
      bucket: "month",
    });
    expect(bucketUsed(oneDay)).toBe("month");
    const hourly = salesScreenReducer(oneDay, { type: "bucket", bucket: "hour" });
    const widened = salesScreenReducer(hourly, {
      type: "range",
      field: "toDate",
      value: "2025-04-10",
    });
    expect(bucketUsed(widened)).toBe("day");
    const narrowed = salesScreenReducer(widened, {
      type: "range",
      field: "toDate",
      value: "2025-03-02",
    });
    expect(bucketUsed(narrowed)).toBe("hour");
  });
});

describe("Refresh", () => {
  it("moves a preset to the shop day of the moment and keeps a custom range", () => {
    const lateToday = initialSalesState(null, new Date("2025-03-14T18:29:00Z"));
    const afterMidnight = new Date("2025-03-14T18:31:00Z");
    const refreshed = salesScreenReducer(lateToday, { type: "refresh", now: afterMidnight });
    expect(refreshed.range).toMatchObject({ fromDate: "2025-03-15", toDate: "2025-03-16" });
    expect(refreshed.reload).toBe(1);

    const chosen = custom("2025-01-01", "09:30", "2025-01-02", "18:00");
    expect(salesScreenReducer(chosen, { type: "refresh", now: afterMidnight }).range).toEqual(
      chosen.range,
    );
  });
});

describe("the pager", () => {
  it.each([
    [0, 30, "Showing 1 to 25 of 30", null, 25],
    [25, 30, "Showing 26 to 30 of 30", 0, null],
    [10, 30, "Showing 11 to 30 of 30", 0, null],
    [0, 25, "Showing 1 to 25 of 25", null, null],
    [50, 51, "Showing 51 to 51 of 51", 25, null],
  ])("at %i of %i shows %o", (offset, total, text, previous, next) => {
    expect(pagerState(offset, total)).toEqual({ text, previous, next });
  });
});
