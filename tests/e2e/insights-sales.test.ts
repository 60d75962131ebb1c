// The Sales screen on a generated year of one busy shop, through counter-bridge with the core's
// clock and the page's clock both standing on the history's last shop day. Thirty orders of one
// customer are added through the real commands, so that one search matches exactly 30.
import type { Page, Route } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { invoke } from "./support/counter-bridge";
import { sentArgs, statCard } from "./support/office-steps";
import { saveOrder } from "./support/order-steps";
import { screenshot } from "./support/pages";
import { backButton, choose, signIn } from "./support/shell-steps";
import {
  HISTORY_ADMIN,
  HISTORY_NOW,
  HISTORY_TODAY,
  useBrowserAndHistoryBridge,
} from "./support/shop-history";

const run = useBrowserAndHistoryBridge();

const REGULAR = { name: "Paging Check", phone: "9000012345" };
const ADVANCE = { amountMinor: 5000, method: "upi", reference: "UTR-77" };

beforeAll(async () => {
  const bridge = run.bridge;
  const signedIn = await invoke(bridge, "counter_login", { userId: "staff-admin", pin: "2468" });
  expect(signedIn.err).toBeUndefined();
  for (let i = 0; i < 30; i++) await saveOrder(bridge, REGULAR, 1, i < 3 ? ADVANCE : undefined);
  expect((await invoke(bridge, "counter_lock")).err).toBeUndefined();
}, 120_000);

interface Period {
  from: string;
  to: string;
}

const chip = (page: Page, group: string, name: string) =>
  page.getByRole("group", { name: group }).getByRole("button", { name, exact: true });
const pressed = (page: Page, group: string) =>
  page.getByRole("group", { name: group }).locator('[aria-pressed="true"]').allTextContents();
const pagerLine = (page: Page) => page.getByText(/^Showing \d+ to \d+ of \d+$/);
const shownOrders = (page: Page) =>
  statCard(page, "Orders").locator("[data-slot=stat-value]").textContent();
const lastOf = <T>(sent: T[]) => sent[sent.length - 1];
const periodOf = (args: unknown) => (args as { filter: Period }).filter;

// The number of orders the core counts in a period, as the Orders card must show it.
async function ordersIn(period: Period): Promise<string> {
  const reply = await invoke(run.bridge, "counter_sales_summary", { filter: period });
  expect(reply.err).toBeUndefined();
  return String((reply.ok as { orders: number }).orders);
}

async function openSales(): Promise<Page> {
  await invoke(run.bridge, "counter_lock");
  const page = await run.browser.newPage();
  await page.clock.setFixedTime(HISTORY_NOW);
  await page.goto(run.bridge.url);
  await signIn(page, "admin", HISTORY_ADMIN.fullName, HISTORY_ADMIN.pin);
  await choose(page, "Sales");
  await page.getByRole("heading", { name: "Sales", exact: true }).waitFor();
  return page;
}

// Shop dates (YYYY-MM-DD) moved by whole days.
function shiftDate(date: string, days: number): string {
  return new Date(Date.parse(`${date}T00:00:00Z`) + days * 86_400_000).toISOString().slice(0, 10);
}

describe("the sales screen", () => {
  it("switches presets over the page's shop day", async () => {
    const page = await openSales();
    expect(await pressed(page, "Period")).toEqual(["Today"]);
    await page
      .getByText(
        "Period: 30 Dec 2020, 12:00 am up to, not including, 31 Dec 2020, 12:00 am (shop time).",
      )
      .waitFor();
    const summaries = sentArgs(page, "counter_sales_summary");
    for (const [preset, from, to] of [
      ["Yesterday", "2020-12-29T00:00", "2020-12-30T00:00"],
      ["Last 7 days", "2020-12-24T00:00", "2020-12-31T00:00"],
      ["This month", "2020-12-01T00:00", "2021-01-01T00:00"],
      ["Today", "2020-12-30T00:00", "2020-12-31T00:00"],
    ]) {
      await chip(page, "Period", preset).click();
      await expect
        .poll(() => summaries.length > 0 && periodOf(lastOf(summaries)))
        .toMatchObject({
          from,
          to,
        });
      const orders = await ordersIn({ from, to });
      await expect.poll(() => shownOrders(page)).toBe(orders);
    }
    await page.getByRole("tabpanel").getByRole("row").nth(1).waitFor();
    await screenshot(page, "insights-sales");
    await page.close();
  });

  it("pages by 25 and goes back to the first page with every change of filter or tab", async () => {
    const page = await openSales();
    const orders = sentArgs(page, "counter_sales_orders");
    const search = page.getByRole("searchbox", { name: "Search" });
    await search.fill(` ${REGULAR.name}  `);
    await search.press("Enter");
    await pagerLine(page).filter({ hasText: "Showing 1 to 25 of 30" }).waitFor();
    expect(lastOf(orders)).toMatchObject({
      offset: 0,
      limit: 25,
      filter: { search: REGULAR.name },
    });
    await expect.poll(() => statCard(page, "Profit").textContent()).toContain("—");

    await page.getByRole("button", { name: "Next" }).click();
    await pagerLine(page).filter({ hasText: "Showing 26 to 30 of 30" }).waitFor();
    await expect(page.getByRole("button", { name: "Next" }).isDisabled()).resolves.toBe(true);
    await expect(page.getByRole("button", { name: "Previous" }).isEnabled()).resolves.toBe(true);
    // Five rows under the heading row.
    await expect.poll(() => page.getByRole("tabpanel").getByRole("row").count()).toBe(6);
    expect(lastOf(orders)).toMatchObject({ offset: 25 });

    // Every change of the filter starts the table again at its first page.
    const changes: Array<[string, (page: Page) => Promise<unknown>]> = [
      ["a preset", (page) => chip(page, "Period", "Last 7 days").click()],
      ["a payment method", (page) => chip(page, "Payment method", "Cash").click()],
      ["the discounted-only switch", (page) => page.getByLabel("Discounted orders only").click()],
    ];
    for (const [what, change] of changes) {
      if ((lastOf(orders) as { offset: number }).offset !== 25) {
        await page.getByRole("button", { name: "Next" }).click();
        await expect.poll(() => lastOf(orders), { message: what }).toMatchObject({ offset: 25 });
      }
      await change(page);
      await expect.poll(() => lastOf(orders), { message: what }).toMatchObject({ offset: 0 });
      // Done again (a preset stays chosen), the filter matches the 30 again.
      await change(page);
    }

    // Switching to the transactions on the second page asks for them from the first.
    await chip(page, "Period", "Today").click();
    await pagerLine(page).filter({ hasText: "Showing 1 to 25 of 30" }).waitFor();
    await page.getByRole("button", { name: "Next" }).click();
    await pagerLine(page).filter({ hasText: "Showing 26 to 30 of 30" }).waitFor();
    const transactions = sentArgs(page, "counter_sales_transactions");
    await page.getByRole("tab", { name: "Transactions" }).click();
    await pagerLine(page).filter({ hasText: "Showing 1 to 3 of 3" }).waitFor();
    expect(transactions).toEqual([expect.objectContaining({ offset: 0, limit: 25 })]);
    await page.getByText("Ref UTR-77").first().waitFor();

    // A bill opens its order; Back shows the screen afresh on today's orders.
    await page.getByRole("tabpanel").getByRole("row").nth(1).getByRole("button").click();
    await backButton(page).click();
    await page.getByRole("heading", { name: "Sales", exact: true }).waitFor();
    expect(await pressed(page, "Period")).toEqual(["Today"]);
    await expect(page.getByRole("tab", { selected: true }).textContent()).resolves.toBe("Orders");
    await expect(page.getByRole("searchbox", { name: "Search" }).inputValue()).resolves.toBe("");
    await page.close();
  });

  it("shows only the figures of the newest filter, whatever order the replies come in", async () => {
    const page = await openSales();
    await expect.poll(() => shownOrders(page)).toBe(await ordersIn(todayPeriod()));

    // Hold every summary; each is let through by the start of its period.
    const held = new Map<string, Route>();
    await page.route("**/invoke/counter_sales_summary", (route) => {
      held.set(periodOf(route.request().postDataJSON()).from, route);
    });
    await chip(page, "Period", "Yesterday").click();
    await chip(page, "Period", "Last 7 days").click();
    await expect.poll(() => held.size).toBe(2);
    const week = { from: "2020-12-24T00:00", to: "2020-12-31T00:00" };
    const weekOrders = await ordersIn(week);

    // The week's reply comes first; the overtaken one for yesterday must not replace it.
    await held.get(week.from)!.continue();
    await expect.poll(() => shownOrders(page)).toBe(weekOrders);
    const overtaken = page.waitForResponse((response) =>
      response.url().endsWith("/invoke/counter_sales_summary"),
    );
    await held.get("2020-12-29T00:00")!.continue();
    await overtaken;
    await page.evaluate(() => new Promise((done) => setTimeout(done, 100)));
    await expect(shownOrders(page)).resolves.toBe(weekOrders);
    await page.close();
  });

  it("takes a custom range, refuses an unfinished one and falls back on the graph's bucket", async () => {
    const page = await openSales();
    await chip(page, "Period", "Last 7 days").click();
    await chip(page, "Period", "Custom").click();
    const toDate = "2020-12-31";
    await expect(page.getByLabel("To date").inputValue()).resolves.toBe(toDate);
    await expect(page.getByLabel("From date").inputValue()).resolves.toBe("2020-12-24");

    // Seven days are drawn by day; Hourly is offered and, once chosen, asked for.
    const series = sentArgs(page, "counter_sales_series");
    const summaries = sentArgs(page, "counter_sales_summary");
    await expect.poll(() => pressed(page, "Graph detail")).toEqual(["Daily"]);
    await chip(page, "Graph detail", "Hourly").click();
    await expect.poll(() => lastOf(series)).toMatchObject({ bucket: "hour" });
    await expect.poll(() => page.locator("[data-slot=chart-bar]").count()).toBe(7 * 24);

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
    await expect.poll(() => page.locator("[data-slot=chart-bar]").count()).toBe(40);

    // ...and a day brings the choice back.
    await page.getByLabel("From date").fill(shiftDate(toDate, -1));
    await expect.poll(() => pressed(page, "Graph detail")).toEqual(["Hourly"]);
    await expect.poll(() => lastOf(series)).toMatchObject({ bucket: "hour" });
    await page.close();
  });
});

function todayPeriod(): Period {
  return { from: `${HISTORY_TODAY}T00:00`, to: `${shiftDate(HISTORY_TODAY, 1)}T00:00` };
}
