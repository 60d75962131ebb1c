// The Dashboard on a generated year of one busy shop, through counter-bridge with the core's clock
// standing on the history's last shop day.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { openSection, sentArgs, statCard } from "./support/office-steps";
import { screenshot } from "./support/pages";
import { backButton, currentSection } from "./support/shell-steps";
import { HISTORY_ADMIN, useBrowserAndHistoryBridge } from "./support/shop-history";

const run = useBrowserAndHistoryBridge();

async function openDashboard(): Promise<Page> {
  const page = await openSection(run, "admin", "Dashboard", HISTORY_ADMIN);
  await page.getByText("Figures for today, 30 Dec 2020, and the month so far.").waitFor();
  return page;
}

interface Period {
  from: string;
  to: string;
}

// The preset a period was made by: one shop day, or a calendar month from its first day.
function presetOf(period: Period): string {
  const days = (Date.parse(`${period.to}Z`) - Date.parse(`${period.from}Z`)) / 86_400_000;
  if (days === 1) return "today";
  if (period.from.endsWith("-01T00:00") && period.to.endsWith("-01T00:00") && days >= 28) {
    return "month";
  }
  return `${period.from} to ${period.to}`;
}

const panel = (page: Page, heading: string) =>
  page.locator("[data-slot=card]").filter({ has: page.getByRole("heading", { name: heading }) });

describe("the dashboard", () => {
  it("shows ten cards, the last 14 days and the latest orders", async () => {
    const page = await openDashboard();
    const labels = await page.locator("[data-stat] [data-slot=stat-label]").allTextContents();
    expect(labels).toEqual([
      ...["Orders", "Billed", "Collected", "To collect", "Low stock"],
      ...["Orders", "Billed", "Collected", "Expenses", "Profit"],
    ]);
    const hints = await page.locator("[data-stat]").allTextContents();
    expect(hints[0]).toMatch(/^Orders\d+\d+ pieces · see customers$/);
    expect(hints[3]).toMatch(/^To collect₹[\d,]+\.\d\d\d+ orders with a balance$/);

    const graph = panel(page, "Last 14 days");
    const chart = graph.getByRole("img");
    expect(await chart.getAttribute("aria-label")).toMatch(
      /^Sales for the last 14 days\. Billed ₹[\d,.]+ and collected ₹[\d,.]+ over 14 days\. Highest billing ₹[\d,.]+ on \d+ Dec\.$/,
    );
    expect(await graph.locator("[data-slot=chart-bar]").count()).toBe(14);
    // The period ends with the server's day, whatever this machine's clock says.
    expect(await graph.locator("tbody th").allTextContents()).toEqual(
      Array.from({ length: 14 }, (_, index) => `${17 + index} Dec`),
    );

    const recent = panel(page, "Recent orders");
    const rows = recent.locator("tbody tr");
    expect(await rows.count()).toBeGreaterThan(0);
    expect(await rows.first().locator("td").nth(1).textContent()).toMatch(/^30 Dec 2020, /);
    await screenshot(page, "insights-dashboard");
    await page.close();
  });

  // The Sales screen asks for the table of the tab it opened on, over the preset's period.
  it.each([
    ["Today", "Orders", 0, "today", "counter_sales_orders"],
    ["Today", "Collected", 2, "today", "counter_sales_transactions"],
    ["This month", "Orders", 5, "month", "counter_sales_orders"],
    ["This month", "Collected", 7, "month", "counter_sales_transactions"],
  ])("opens Sales from the %s %s card", async (_, __, index, preset, command) => {
    const page = await openDashboard();
    const sent = sentArgs(page, command);
    await page.locator("[data-stat]").nth(index).click();
    await expect.poll(() => currentSection(page)).toBe("Sales");
    await expect.poll(() => sent.length).toBeGreaterThan(0);
    expect(presetOf((sent[0] as { filter: Period }).filter)).toBe(preset);
    await page.close();
  });

  it("opens an order from the latest orders and comes back to a fresh load", async () => {
    const page = await openDashboard();
    const bill = panel(page, "Recent orders").locator("tbody tr").first().getByRole("button");
    const number = await bill.textContent();
    await bill.click();
    // The bill number is on the dashboard too: wait for the detail's own buttons.
    await page.getByRole("button", { name: "Edit bill" }).waitFor();
    await page.getByText(number!).first().waitFor();
    await backButton(page).click();
    await page.getByText("Figures for today, 30 Dec 2020, and the month so far.").waitFor();
    expect(await statCard(page, "Low stock").count()).toBe(1);
    await page.close();
  });
});
