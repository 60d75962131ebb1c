import { afterEach, describe, expect, it, vi } from "vitest";
import { OUTSIDE_HOST_TEXT } from "../shell/counter-client";
import {
  dashboardOverview,
  salesOrders,
  salesSeries,
  salesStaffOptions,
  salesSummary,
  salesTransactions,
} from "./insights-client";

const FILTER = { from: "2025-03-01T00:00", to: "2025-03-02T00:00" };

afterEach(() => vi.unstubAllGlobals());

describe("the insights client", () => {
  it("sends each command its argument object, with the page defaults", async () => {
    const invoke = vi.fn(async () => null);
    vi.stubGlobal("window", { __TAVOLINE__: { invoke } });
    await dashboardOverview();
    await salesSummary(FILTER);
    await salesSeries(FILTER, "hour");
    await salesOrders(FILTER);
    await salesTransactions(FILTER, 50, 10);
    await salesStaffOptions();
    expect(invoke.mock.calls).toEqual([
      ["counter_dashboard_overview", {}],
      ["counter_sales_summary", { filter: FILTER }],
      ["counter_sales_series", { filter: FILTER, bucket: "hour" }],
      ["counter_sales_orders", { filter: FILTER, offset: 0, limit: 25 }],
      ["counter_sales_transactions", { filter: FILTER, offset: 50, limit: 10 }],
      ["counter_sales_staff_options", {}],
    ]);
  });

  it("fails at once outside the program's window", async () => {
    vi.stubGlobal("window", {});
    await expect(dashboardOverview()).rejects.toThrow(OUTSIDE_HOST_TEXT);
    await expect(salesSummary(FILTER)).rejects.toThrow(OUTSIDE_HOST_TEXT);
  });
});
