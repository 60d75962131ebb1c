// The Sales screen against the real core through counter-bridge, on a small shop made through the
// real commands: 30 orders saved today, three of them with an advance by UPI. One data folder for
// the whole file.
import type { Page, Route } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { invoke } from "./support/counter-bridge";
import { useBrowserAndBridge } from "./support/fixture";
import { ADMIN, STAFF, openSection, sentArgs } from "./support/office-steps";
import { saveOrder } from "./support/order-steps";
import { screenshot } from "./support/pages";
import { backButton } from "./support/shell-steps";

const run = useBrowserAndBridge();

const ADVANCE = { amountMinor: 5000, method: "upi", reference: "UTR-77" };

beforeAll(async () => {
  const bridge = run.bridge;
  expect((await invoke(bridge, "counter_setup_admin", { input: ADMIN })).err).toBeUndefined();
  expect((await invoke(bridge, "counter_create_staff", { input: STAFF })).err).toBeUndefined();
  for (let i = 0; i < 27; i++) await saveOrder(bridge, { name: "Bulk Hotel", phone: "9000000001" });
  for (let i = 0; i < 3; i++) {
    await saveOrder(bridge, { name: "Ravi Kumar", phone: "9876543210" }, 1, ADVANCE);
  }
  expect((await invoke(bridge, "counter_lock")).err).toBeUndefined();
}, 60_000);

const chip = (page: Page, group: string, name: string) =>
  page.getByRole("group", { name: group }).getByRole("button", { name, exact: true });
const pressed = (page: Page, group: string) =>
  page.getByRole("group", { name: group }).locator('[aria-pressed="true"]').allTextContents();
const pagerLine = (page: Page) => page.getByText(/^Showing \d+ to \d+ of \d+$/);
const cardValue = (page: Page, label: string) =>
  page
    .locator(".counter-stat")
    .filter({ has: page.getByText(label, { exact: true }) })
    .locator(".counter-stat-value");
const filterOf = (args: unknown) => (args as { filter: { from: string; to: string } }).filter;
const lastOf = <T>(sent: T[]) => sent[sent.length - 1];

async function openSales(): Promise<Page> {
  const page = await openSection(run, "admin", "Sales");
  await page.getByRole("heading", { name: "Sales", exact: true }).waitFor();
  return page;
}

// Shop dates (YYYY-MM-DD) moved by whole days.
function shiftDate(date: string, days: number): string {
  return new Date(Date.parse(`${date}T00:00:00Z`) + days * 86_400_000).toISOString().slice(0, 10);
}

describe("the sales screen", () => {
  it("pages by 25 and goes back to the first page with every change of filter or tab", async () => {
    const page = await openSales();
    expect(await pressed(page, "Period")).toEqual(["Today"]);
    await expect.poll(() => page.getByRole("tab", { selected: true }).textContent()).toBe("Orders");

    const orders = sentArgs(page, "counter_sales_orders");
    // A week around today holds all 30 orders even when the shop day turned while they were saved.
    await chip(page, "Period", "Last 7 days").click();
    await pagerLine(page).filter({ hasText: "Showing 1 to 25 of 30" }).waitFor();
    await expect(cardValue(page, "Orders").textContent()).resolves.toBe("30");
    await expect(cardValue(page, "Profit").textContent()).resolves.not.toBe("—");
    await page.getByRole("button", { name: "Next" }).click();
    await pagerLine(page).filter({ hasText: "Showing 26 to 30 of 30" }).waitFor();
    await expect(page.getByRole("button", { name: "Next" }).isDisabled()).resolves.toBe(true);
    await expect(page.getByRole("button", { name: "Previous" }).isEnabled()).resolves.toBe(true);
    // Five rows under the heading row.
    await expect(page.getByRole("tabpanel").getByRole("row").count()).resolves.toBe(6);
    expect(lastOf(orders)).toMatchObject({ offset: 25, limit: 25 });
    await screenshot(page, "insights-sales");

    // A payment method narrows the orders and the money; the table starts again at its first
    // page, and the profit is not shown while a filter is on.
    await chip(page, "Payment method", "UPI").click();
    await pagerLine(page).filter({ hasText: "Showing 1 to 3 of 3" }).waitFor();
    expect(lastOf(orders)).toMatchObject({
      offset: 0,
      filter: { paymentMethods: ["upi"], statuses: [], discountedOnly: false },
    });
    await expect.poll(() => cardValue(page, "Profit").textContent()).toBe("—");
    await chip(page, "Payment method", "UPI").click();
    await pagerLine(page).filter({ hasText: "of 30" }).waitFor();

    // Switching to the transactions on the second page asks for them from the first.
    await page.getByRole("button", { name: "Next" }).click();
    await pagerLine(page).filter({ hasText: "Showing 26 to 30 of 30" }).waitFor();
    const transactions = sentArgs(page, "counter_sales_transactions");
    await page.getByRole("tab", { name: "Transactions" }).click();
    await pagerLine(page).filter({ hasText: "Showing 1 to 3 of 3" }).waitFor();
    expect(transactions).toHaveLength(1);
    expect(transactions[0]).toMatchObject({ offset: 0, limit: 25 });
    await page.getByText("Ref UTR-77").first().waitFor();

    // Typing a search asks nothing; submitting it applies the trimmed text.
    const summaries = sentArgs(page, "counter_sales_summary");
    const search = page.getByRole("searchbox", { name: "Search" });
    await search.fill("  Bulk ");
    await page.waitForTimeout(300);
    expect(summaries).toHaveLength(0);
    await search.press("Enter");
    await page.getByText("No payments or refunds match.").waitFor();
    expect(lastOf(summaries)).toMatchObject({ filter: { search: "Bulk" } });
    await page.getByRole("tab", { name: "Orders" }).click();
    await pagerLine(page).filter({ hasText: "Showing 1 to 25 of 27" }).waitFor();

    // A bill opens its order; Back shows the screen afresh on today's orders.
    await page.getByRole("tabpanel").getByRole("row").nth(1).getByRole("button").click();
    await backButton(page).waitFor();
    await backButton(page).click();
    await page.getByRole("heading", { name: "Sales", exact: true }).waitFor();
    expect(await pressed(page, "Period")).toEqual(["Today"]);
    await expect(page.getByRole("searchbox", { name: "Search" }).inputValue()).resolves.toBe("");
    await page.close();
  });

  it("shows only the figures of the newest filter, whatever order the replies come in", async () => {
    const page = await openSales();
    await cardValue(page, "Orders").waitFor();

    // Hold every summary; each is let through by the start of its period.
    const held = new Map<string, Route>();
    await page.route("**/invoke/counter_sales_summary", (route) => {
      held.set(filterOf(route.request().postDataJSON()).from, route);
    });
    await chip(page, "Period", "Yesterday").click();
    await chip(page, "Period", "Last 7 days").click();
    await expect.poll(() => held.size).toBe(2);
    // The week starts six days before today, yesterday one day before.
    const [weekFrom, yesterdayFrom] = [...held.keys()].sort();

    // The week's reply comes first; the overtaken one for yesterday must not replace it.
    await held.get(weekFrom)!.continue();
    await expect.poll(() => cardValue(page, "Orders").textContent()).toBe("30");
    const overtaken = page.waitForResponse((response) =>
      response.url().endsWith("/invoke/counter_sales_summary"),
    );
    await held.get(yesterdayFrom)!.continue();
    await overtaken;
    await page.evaluate(() => new Promise((done) => setTimeout(done, 100)));
    await expect(cardValue(page, "Orders").textContent()).resolves.toBe("30");
    await page.close();
  });

  it("takes a custom range, refuses an unfinished one and falls back on the graph's bucket", async () => {
    const page = await openSales();
    await chip(page, "Period", "Last 7 days").click();
    await pagerLine(page).filter({ hasText: "of 30" }).waitFor();
    await chip(page, "Period", "Custom").click();
    const toDate = await page.getByLabel("To date").inputValue();
    await expect(page.getByLabel("From date").inputValue()).resolves.toBe(shiftDate(toDate, -7));
    await page.getByText(/^Period: .* up to, not including, .* \(shop time\)\.$/).waitFor();

    // Seven days are drawn by day; Hourly is offered and, once chosen, asked for.
    const series = sentArgs(page, "counter_sales_series");
    const summaries = sentArgs(page, "counter_sales_summary");
    await expect.poll(() => pressed(page, "Graph detail")).toEqual(["Daily"]);
    await chip(page, "Graph detail", "Hourly").click();
    await expect.poll(() => lastOf(series)).toMatchObject({ bucket: "hour" });

    // Clearing the start shows the problem, hides the figures and tables and asks nothing.
    await page.getByLabel("From date").fill("");
    await page
      .getByRole("alert")
      .filter({ hasText: "Choose a start and an end date and time." })
      .waitFor();
    await expect(pagerLine(page).count()).resolves.toBe(0);
    await expect(page.getByRole("region", { name: "Sales graph" }).count()).resolves.toBe(0);
    await expect(page.getByRole("tab", { name: "Orders" }).count()).resolves.toBe(1);
    const asked = summaries.length;

    // Forty days offer no hourly graph: the daily one stands in for the stored choice...
    await page.getByLabel("From date").fill(shiftDate(toDate, -40));
    await expect.poll(() => pressed(page, "Graph detail")).toEqual(["Daily"]);
    expect(
      await page.getByRole("group", { name: "Graph detail" }).getByRole("button").allTextContents(),
    ).toEqual(["Daily", "Monthly"]);
    await expect.poll(() => summaries.length).toBe(asked + 1);
    await expect
      .poll(() => lastOf(series))
      .toMatchObject({
        bucket: "day",
        filter: { from: `${shiftDate(toDate, -40)}T00:00`, to: `${toDate}T00:00` },
      });

    // ...and a day brings the choice back.
    await page.getByLabel("From date").fill(shiftDate(toDate, -1));
    await expect.poll(() => pressed(page, "Graph detail")).toEqual(["Hourly"]);
    await expect.poll(() => lastOf(series)).toMatchObject({ bucket: "hour" });
    await page.close();
  });
});
