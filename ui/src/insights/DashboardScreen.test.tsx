// @vitest-environment jsdom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { CounterProviders } from "../app/CounterApp";
import { useNavigation } from "../shell/navigation-context";
import { useNotices } from "../shell/notices";
import { useTestRoot } from "../test-support/dom";
import { DashboardScreen } from "./DashboardScreen";
import { dashboardOverview, salesSeries } from "./insights-client";
import type { DashboardOverview } from "./records";
import { useSalesView } from "./sales-view";
import { summaryOf } from "./test-points";

vi.mock(
  "../shell/commands",
  async () => (await import("../test-support/signed-in")).signedInShellCommands,
);
vi.mock("../orders/catalogue-commands", () => ({
  counterGetCatalogue: vi.fn(async () => ({ garments: [], services: [], rates: [] })),
}));
vi.mock("./insights-client", () => ({ dashboardOverview: vi.fn(), salesSeries: vi.fn() }));

const { host, render, button } = useTestRoot();

const NOTHING = summaryOf();

// A new shop: nothing sold, nothing owed, no orders.
const NEW_SHOP: DashboardOverview = {
  generatedAt: "2025-01-02T04:00:00.000Z",
  todayDate: "2025-01-02",
  monthStartDate: "2025-01-01",
  today: NOTHING,
  monthToDate: NOTHING,
  queue: { received: 0, inProcess: 0, ready: 0 },
  receivable: { orders: 0, minor: 0 },
  readyWaiting: { total: 0, orders: [] },
  inProcess: { total: 0, orders: [] },
  lowStockCount: 0,
  recentOrders: [],
};

let probe: () => {
  page: string;
  salesView: ReturnType<typeof useSalesView>["salesView"];
  error: string;
};

function Probe() {
  const { page } = useNavigation();
  const { salesView } = useSalesView();
  const { error } = useNotices();
  probe = () => ({ page, salesView, error });
  return null;
}

async function openDashboard() {
  await act(async () =>
    render(
      <CounterProviders>
        <DashboardScreen />
        <Probe />
      </CounterProviders>,
    ),
  );
}

const text = () => host().textContent ?? "";

beforeEach(() => {
  // The other providers' own reads find nothing.
  Object.assign(window, { __TAVOLINE__: { invoke: async () => null } });
  vi.mocked(dashboardOverview).mockReset().mockResolvedValue(NEW_SHOP);
  vi.mocked(salesSeries).mockReset().mockResolvedValue({ bucket: "day", points: [] });
});

afterEach(() => {
  delete (window as { __TAVOLINE__?: unknown }).__TAVOLINE__;
});

describe("DashboardScreen", () => {
  it("asks for the 14 shop days that end on the server's date", async () => {
    await openDashboard();
    expect(vi.mocked(salesSeries).mock.calls).toEqual([
      [{ from: "2024-12-20T00:00", to: "2025-01-03T00:00" }, "day"],
    ]);
    expect(text()).toContain("Figures for today, 02 Jan 2025, and the month so far.");
  });

  it("shows a new shop with no orders and an empty graph", async () => {
    await openDashboard();
    expect(text()).toContain("No orders yet.");
    expect(text()).toContain("No sales or payments in this period.");
    expect(host().querySelectorAll("[data-stat]")).toHaveLength(10);
  });

  it("opens Sales on the month's payments from the month's Collected card", async () => {
    await openDashboard();
    const collected = [...host().querySelectorAll<HTMLButtonElement>("button[data-stat]")].filter(
      (card) => card.textContent!.startsWith("Collected"),
    );
    await act(async () => collected[1].click());
    expect(probe().page).toBe("sales");
    expect(probe().salesView).toEqual({ preset: "month", tab: "transactions" });
  });

  it("stays at Loading... without Refresh when the first load fails", async () => {
    vi.mocked(salesSeries).mockRejectedValue(new Error("Local counter database error: busy"));
    await openDashboard();
    expect(text()).toContain("Loading...");
    expect(button("Refresh")).toBeUndefined();
    expect(probe().error).toBe("Local counter database error: busy");
  });

  it("keeps the figures shown when a refresh fails", async () => {
    await openDashboard();
    vi.mocked(dashboardOverview).mockRejectedValue(new Error("Sign in first."));
    await act(async () => button("Refresh").click());
    expect(probe().error).toBe("Sign in first.");
    expect(text()).toContain("No orders yet.");
    expect(button("Refresh")).toBeDefined();
  });
});
