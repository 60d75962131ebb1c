// @vitest-environment jsdom
import { act } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { NoticesProvider, useNotices } from "../shell/notices";
import { useTestRoot } from "../test-support/dom";
import { DailyReportScreen } from "./DailyReportScreen";
import type { DailyReport } from "./records";

const { host, render, button } = useTestRoot();

const amounts = (paise: number) => ({
  billedMinor: paise,
  cashMinor: paise,
  upiMinor: 0,
  otherMinor: 0,
  refundedMinor: 0,
  netMinor: paise,
});

function report(bills: number, shopDate = "2025-03-05"): DailyReport {
  return {
    shopDate,
    rows: Array.from({ length: bills }, (_, index) => ({
      billNumber: `250305${String(index + 1).padStart(6, "0")}`,
      ...amounts(10_000),
    })),
    totals: amounts(10_000 * bills),
  };
}

function Lines() {
  const { notice, error } = useNotices();
  return <output data-notice={notice} data-error={error} />;
}

function installCore(answers: Record<string, () => Promise<unknown>>) {
  const invoke = vi.fn((command: string) => answers[command]());
  Object.assign(window, { __TAVOLINE__: { invoke } });
  return invoke;
}

async function open() {
  await act(async () =>
    render(
      <NoticesProvider>
        <DailyReportScreen />
        <Lines />
      </NoticesProvider>,
    ),
  );
}

const bodyRows = () => host().querySelectorAll("tbody tr").length;
const note = () =>
  [...host().querySelectorAll("p")].find((p) => p.textContent!.startsWith("Showing the first"));
const lines = () => host().querySelector("output")!.dataset;

afterEach(() => {
  delete (window as { __TAVOLINE__?: unknown }).__TAVOLINE__;
});

describe("DailyReportScreen", () => {
  it.each([
    [200, 200, undefined],
    [201, 200, "Showing the first 200 of 201 bills. Export CSV saves every bill."],
  ])("with %d bills shows %d rows", async (bills, shown, text) => {
    installCore({ counter_daily_report: async () => report(bills) });
    await open();
    expect(bodyRows()).toBe(shown);
    expect(note()?.textContent).toBe(text);
    expect(host().querySelector("tfoot")!.textContent).toContain(
      `₹${(100 * bills).toLocaleString("en-IN")}.00`,
    );
  });

  it("shows a day without activity as one row over zero totals", async () => {
    installCore({ counter_daily_report: async () => report(0) });
    await open();
    const cells = host().querySelectorAll("tbody td");
    expect([cells.length, cells[0].getAttribute("colspan"), cells[0].textContent]).toEqual([
      1,
      "8",
      "No activity on this shop day.",
    ]);
    expect(host().querySelector("tfoot")!.textContent).toBe(
      "2025-03-05TOTAL₹0.00₹0.00₹0.00₹0.00₹0.00₹0.00",
    );
  });

  it("keeps the page as it was when the save dialog is cancelled", async () => {
    installCore({
      counter_daily_report: async () => report(2),
      counter_export_daily_report_csv: async () => null,
    });
    await open();
    await act(async () => button("Export CSV").click());
    expect(bodyRows()).toBe(2);
    expect([lines().notice, lines().error]).toEqual(["", ""]);
  });

  it("cannot export twice at once, then shows the report that was written", async () => {
    let finish!: (value: unknown) => void;
    const invoke = installCore({
      counter_daily_report: async () => report(1),
      counter_export_daily_report_csv: () => new Promise((done) => (finish = done)),
    });
    await open();
    await act(async () => button("Export CSV").click());
    expect(button("Export CSV").disabled).toBe(true);
    await act(async () => finish({ path: "/tmp/daily.csv", report: report(3) }));
    expect(button("Export CSV").disabled).toBe(false);
    expect(bodyRows()).toBe(3);
    expect(lines().notice).toBe("Saved /tmp/daily.csv.");
    expect(
      invoke.mock.calls.filter(([command]) => command.startsWith("counter_export")),
    ).toHaveLength(1);
  });

  it("stays at Loading... without buttons when the first load fails", async () => {
    installCore({ counter_daily_report: async () => Promise.reject(new Error("Sign in first.")) });
    await open();
    expect(host().textContent).toContain("Loading...");
    expect(host().querySelectorAll("button")).toHaveLength(0);
    expect(lines().error).toBe("Sign in first.");
  });
});
