// The Orders / Pickup page, the order detail page and the trash screens against the real core
// through counter-bridge. Orders are saved through the core in set-up; one data folder for the
// whole file, so the steps build on each other.
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { invoke, type RunningBridge } from "./support/counter-bridge";
import { useBrowserAndBridge } from "./support/fixture";
import { ADMIN, STAFF, errorLine, noticeLine, openSection, sentArgs } from "./support/office-steps";
import { screenshot } from "./support/pages";
import { choose, signIn } from "./support/shell-steps";

const run = useBrowserAndBridge();

interface SavedOrder {
  orderId: string;
  orderNumber: string;
  balanceMinor: number;
  pieces: { shortId: string }[];
}

let keys = 0;
async function saveOrder(
  bridge: RunningBridge,
  customer: { name: string; phone: string },
  items: { garmentId: string; serviceId: string; quantity: number }[],
): Promise<SavedOrder> {
  const draft = { customer, items };
  const quote = await invoke(bridge, "counter_quote_order", { input: draft });
  expect(quote.err).toBeUndefined();
  const saved = await invoke(bridge, "counter_save_order", {
    input: {
      ...draft,
      idempotencyKey: `e2e-order-${++keys}`,
      reviewedQuote: quote.ok,
    },
  });
  expect(saved.err).toBeUndefined();
  return saved.ok as SavedOrder;
}

const SHIRT_DRY_CLEAN = {
  garmentId: "g-shirt",
  serviceId: "svc-dry-clean",
  quantity: 1,
};
const SHIRT_IRON = { garmentId: "g-shirt", serviceId: "svc-iron", quantity: 2 };

const ravi = { name: "Ravi Kumar", phone: "9876543210" };
const meera = { name: "Meera Shah", phone: "9123456780" };
const bulk = { name: "Bulk Hotel", phone: "9000000001" };
let raviOrder: SavedOrder;
let meeraOrder: SavedOrder;
const trashOrders: SavedOrder[] = [];

beforeAll(async () => {
  const bridge = run.bridge;
  expect((await invoke(bridge, "counter_setup_admin", { input: ADMIN })).err).toBeUndefined();
  expect((await invoke(bridge, "counter_create_staff", { input: STAFF })).err).toBeUndefined();
  raviOrder = await saveOrder(bridge, ravi, [SHIRT_DRY_CLEAN, SHIRT_IRON]);
  meeraOrder = await saveOrder(bridge, meera, [SHIRT_DRY_CLEAN, SHIRT_IRON]);
  // 51 orders of one customer: one full page and one more row.
  for (let i = 0; i < 51; i++) await saveOrder(bridge, bulk, [SHIRT_IRON]);
  for (const name of ["Trash One", "Trash Two", "Trash Three"]) {
    trashOrders.push(await saveOrder(bridge, { name, phone: "9000000099" }, [SHIRT_IRON]));
  }
  expect((await invoke(bridge, "counter_lock")).err).toBeUndefined();
}, 60_000);

const orderList = (page: Page) => page.getByRole("list", { name: "Orders" });
const openButtons = (page: Page) => orderList(page).getByRole("button", { name: /^Open bill / });
const search = (page: Page) => page.getByLabel("Search bill number, phone, name or tag ID");
const segment = (page: Page, label: string) =>
  page
    .getByRole("group", { name: "Which orders" })
    .getByRole("button", { name: new RegExp(`^${label}`) });

async function shownBills(page: Page): Promise<string[]> {
  await page.getByText("Loading orders…").waitFor({ state: "detached" });
  const names = await openButtons(page).evaluateAll((buttons) =>
    buttons.map((button) => button.getAttribute("aria-label") ?? ""),
  );
  return names.map((name) => name.replace("Open bill ", ""));
}

describe("the Orders / Pickup page", () => {
  it("finds an order by bill number, phone, name and tag identifier", async () => {
    // The page's clock is held, so that the wait after the last keystroke is measured exactly.
    await invoke(run.bridge, "counter_lock");
    const page = await run.browser.newPage();
    await page.clock.install();
    await page.goto(run.bridge.url);
    await signIn(page, "admin", ADMIN.fullName, ADMIN.pin);
    await choose(page, "Orders / Pickup");
    await expect.poll(() => openButtons(page).count()).toBe(50);
    const searches = sentArgs(page, "counter_search_orders");

    // Typing restarts the wait: one search for the whole text, over all orders, 180 ms after the
    // last keystroke.
    await page.clock.pauseAt(Date.now() + 60_000);
    await search(page).pressSequentially("Meera");
    await page.clock.runFor(179);
    expect(searches).toEqual([]);
    await page.clock.runFor(1);
    await page.clock.resume();
    await expect.poll(() => shownBills(page)).toEqual([meeraOrder.orderNumber]);
    expect(searches).toEqual([{ query: "Meera", offset: 0, limit: 50, filter: "all" }]);
    await orderList(page).getByText("Name", { exact: true }).waitFor();
    await page.getByText("Searching all orders").waitFor();

    const cases: [string, string, string][] = [
      [raviOrder.orderNumber, raviOrder.orderNumber, "Bill number"],
      [ravi.phone, raviOrder.orderNumber, "Phone"],
      [raviOrder.pieces[0].shortId, raviOrder.orderNumber, "Tag ID"],
    ];
    for (const [text, bill, reason] of cases) {
      await search(page).fill(text);
      await expect.poll(() => shownBills(page)).toEqual([bill]);
      await orderList(page).getByText(reason, { exact: true }).waitFor();
    }

    await search(page).fill("M");
    await page.getByText("Type at least 2 characters.").waitFor();
    expect(await openButtons(page).count()).toBe(0);

    await search(page).fill("zzz-nobody");
    await page.getByText("No order matches. Check the number or search by phone.").waitFor();
    await page.getByRole("button", { name: "Clear" }).click();
    await expect.poll(() => openButtons(page).count()).toBe(50);
    await page.close();
  });

  it("drops a reply that comes after the text changed", async () => {
    const page = await openSection(run, "admin", "Orders / Pickup");
    await expect.poll(() => openButtons(page).count()).toBe(50);
    // The search for Ravi answers late, after the search for Meera has been shown.
    let late = 0;
    await page.route("**/invoke/counter_search_orders", async (route) => {
      const args = route.request().postDataJSON() as { query: string };
      if (args.query === "Ravi") {
        late++;
        await new Promise((done) => setTimeout(done, 1500));
      }
      await route.continue();
    });
    await search(page).fill("Ravi");
    await expect.poll(() => late).toBe(1);
    await search(page).fill("Meera");
    await expect.poll(() => shownBills(page)).toEqual([meeraOrder.orderNumber]);
    await page.waitForTimeout(1800);
    expect(await shownBills(page)).toEqual([meeraOrder.orderNumber]);
    await page.close();
  });

  it("offers Load more at exactly 50 rows", async () => {
    const page = await openSection(run, "admin", "Orders / Pickup");
    const loadMore = page.getByRole("button", { name: "Load more" });
    await search(page).fill(bulk.phone);
    await expect.poll(() => openButtons(page).count()).toBe(50);
    await loadMore.waitFor();
    const searches = sentArgs(page, "counter_search_orders");
    await loadMore.click();
    await expect.poll(() => openButtons(page).count()).toBe(51);
    await loadMore.waitFor({ state: "detached" });
    // One request for the next page; a refresh of the first page may come and go meanwhile.
    expect((searches as { offset: number }[]).filter((sent) => sent.offset !== 0)).toEqual([
      { query: bulk.phone, offset: 50, limit: 50, filter: "all" },
    ]);
    // All 51 were received today: one group.
    await expect(orderList(page).getByRole("heading").allTextContents()).resolves.toEqual([
      "Today",
    ]);
    await page.close();
  });

  it("switches segments with their counts", async () => {
    const page = await openSection(run, "admin", "Orders / Pickup");
    const total = 2 + 51 + trashOrders.length;
    await expect
      .poll(() => segment(page, "Not collected").textContent())
      .toBe(`Not collected${total}`);
    await expect.poll(() => segment(page, "Collected").textContent()).toBe("Collected0");
    await expect.poll(() => segment(page, "All").textContent()).toBe(`All${total}`);
    await segment(page, "Collected").click();
    await page.getByText("No order has been collected yet.").waitFor();
    expect(await segment(page, "Collected").getAttribute("aria-pressed")).toBe("true");
    await segment(page, "All").click();
    await expect.poll(() => openButtons(page).count()).toBe(50);
    // A row previews its own bill.
    const [firstBill] = await shownBills(page);
    await orderList(page).getByRole("button", { name: "Preview" }).first().click();
    const preview = page.getByRole("dialog", { name: `Bill ${firstBill}` });
    await preview.getByRole("button", { name: "Close" }).click();
    await screenshot(page, "orders-pickup");
    await page.close();
  });
});

describe("the order detail page", () => {
  async function openOrder(page: Page, order: SavedOrder) {
    await search(page).fill(order.orderNumber);
    await expect.poll(() => shownBills(page)).toEqual([order.orderNumber]);
    // Enter opens the only row shown.
    await search(page).press("Enter");
    const detail = page.getByRole("region", { name: "Order detail" });
    await detail.getByRole("heading", { name: order.orderNumber }).waitFor();
    return detail;
  }

  it("takes the balance in one payment and hands over every line", async () => {
    const page = await openSection(run, "admin", "Orders / Pickup");
    const detail = await openOrder(page, raviOrder);
    await detail.getByText("Not collected", { exact: true }).waitFor();
    const items = detail.getByRole("list", { name: "Items" });
    await expect.poll(() => items.getByText("At the shop").count()).toBe(2);
    const ticks = items.getByRole("checkbox");
    await expect.poll(() => ticks.count()).toBe(2);
    // Both lines start ticked: they are the last pieces, so the whole balance is suggested.
    const amount = detail.getByLabel("Amount received now (₹)");
    expect(await amount.inputValue()).toBe((raviOrder.balanceMinor / 100).toFixed(2));
    await screenshot(page, "order-detail");
    await detail.getByRole("button", { name: "Preview bill" }).click();
    const preview = page.getByRole("dialog", {
      name: `Bill ${raviOrder.orderNumber}`,
    });
    await preview.getByRole("img", { name: /^Bill page 1 of / }).waitFor();
    await preview.getByRole("button", { name: "Close" }).click();
    await preview.waitFor({ state: "detached" });

    await detail.getByRole("button", { name: /^Receive .* and hand over 3 pieces$/ }).click();
    await expect
      .poll(() => noticeLine(page).textContent())
      .toMatch(/3 pieces handed over\. Order collected\.$/);
    await detail.getByText("Collected", { exact: true }).waitFor();
    await expect.poll(() => items.getByText("Taken").count()).toBe(2);
    expect(await detail.getByRole("checkbox").count()).toBe(0);
    expect(await detail.getByLabel("Amount received now (₹)").count()).toBe(0);
    await detail.getByRole("list", { name: "Payment history" }).getByText("Cash").waitFor();

    // Back to the list: the order is collected there too.
    await detail.getByRole("button", { name: "← Orders" }).click();
    await search(page).fill(raviOrder.orderNumber);
    await orderList(page).getByText("Collected", { exact: true }).waitFor();
    await page.close();
  });

  it("takes the balance as Cash + UPI and hands over", async () => {
    const page = await openSection(run, "staff", "Orders / Pickup");
    const detail = await openOrder(page, meeraOrder);
    await detail.getByRole("button", { name: "Cash + UPI" }).click();
    const cash = 2000;
    const upi = meeraOrder.balanceMinor - cash;
    await detail.getByLabel("Cash amount (₹)").fill(String(cash / 100));
    await detail.getByLabel("UPI amount (₹)").fill(String(upi / 100));
    const splits = sentArgs(page, "counter_record_split_payment");
    await detail
      .getByRole("button", {
        name: /^Receive .* Cash \+ .* UPI and hand over 3 pieces$/,
      })
      .click();
    await expect.poll(() => noticeLine(page).textContent()).toMatch(/Order collected\.$/);
    expect(splits).toMatchObject([
      {
        orderId: meeraOrder.orderId,
        input: { cashMinor: cash, upiMinor: upi },
      },
    ]);
    await detail.getByText("Collected", { exact: true }).waitFor();
    const history = detail.getByRole("list", { name: "Payment history" });
    await history.getByText("Cash", { exact: true }).waitFor();
    await history.getByText("UPI", { exact: true }).waitFor();
    // A staff account is offered the request, not the move.
    await detail.getByRole("button", { name: "Mark for trash" }).waitFor();
    await page.close();
  });
});

describe("the trash", () => {
  const [kept, approved, moved] = [0, 1, 2];

  it("lets staff ask for the trash with a reason", async () => {
    const page = await openSection(run, "staff", "Orders / Pickup");
    for (const index of [kept, approved]) {
      const order = trashOrders[index];
      await search(page).fill(order.orderNumber);
      await expect.poll(() => shownBills(page)).toEqual([order.orderNumber]);
      await page.getByRole("button", { name: "Mark for trash" }).click();
      const form = page.getByRole("group", {
        name: "Mark this bill for the trash",
      });
      await form.getByLabel("Why should this bill be trashed?").fill("  ab  ");
      const requests = sentArgs(page, "counter_request_order_trash");
      await form.getByRole("button", { name: "Send to the owner" }).click();
      await form.getByText("Enter a reason of 3 to 200 characters.").waitFor();
      await form.getByLabel("Why should this bill be trashed?").fill("  Added by mistake  ");
      await form.getByRole("button", { name: "Send to the owner" }).click();
      await expect
        .poll(() => noticeLine(page).textContent())
        .toBe(
          `Order ${order.orderNumber} was sent to the owner to be trashed. It still counts in sales until they approve.`,
        );
      expect(requests).toEqual([{ orderId: order.orderId, reason: "Added by mistake" }]);
      // Asking again is the core's refusal, on the error line.
      await form.getByRole("button", { name: "Send to the owner" }).click();
      await expect
        .poll(() => errorLine(page).textContent())
        .toBe("This order is already marked for the trash. The owner will review it.");
      await form.getByRole("button", { name: "Keep bill" }).click();
    }
    await page.close();
  });

  it("lets the administrator trash, dismiss and restore", async () => {
    const page = await openSection(run, "admin", "Orders / Pickup");
    const panel = page.getByRole("region", { name: "Trash requests" });
    await panel.getByRole("heading", { name: "Trash requests (2)" }).waitFor();
    const entry = (order: SavedOrder) =>
      panel.getByRole("listitem").filter({ hasText: `Bill ${order.orderNumber}` });
    await entry(trashOrders[kept]).getByText("Sunil Staff: Added by mistake").waitFor();
    await entry(trashOrders[kept]).getByRole("button", { name: "Keep bill" }).click();
    await expect
      .poll(() => noticeLine(page).textContent())
      .toBe(`Order ${trashOrders[kept].orderNumber} kept.`);
    await panel.getByRole("heading", { name: "Trash requests (1)" }).waitFor();
    await entry(trashOrders[approved]).getByRole("button", { name: "Move to trash" }).click();
    await expect
      .poll(() => noticeLine(page).textContent())
      .toBe(`Order ${trashOrders[approved].orderNumber} moved to the trash.`);
    // The last request handled, the panel takes no space.
    await panel.waitFor({ state: "detached" });

    // A move from the order's row, after its confirmation.
    await search(page).fill(trashOrders[moved].orderNumber);
    await expect.poll(() => shownBills(page)).toEqual([trashOrders[moved].orderNumber]);
    await orderList(page).getByRole("button", { name: "Move to trash" }).click();
    await page.getByRole("button", { name: "Confirm move to trash" }).click();
    await expect
      .poll(() => noticeLine(page).textContent())
      .toBe(`Order ${trashOrders[moved].orderNumber} moved to the trash.`);
    await page.getByText("No order matches. Check the number or search by phone.").waitFor();

    await page.getByRole("navigation").getByRole("button", { name: "Trash", exact: true }).click();
    const list = page.getByRole("list", { name: "Orders in the trash" });
    await expect.poll(() => list.getByRole("listitem").count()).toBe(2);
    const panelOf = (order: SavedOrder) =>
      list.getByRole("listitem").filter({ hasText: `Bill ${order.orderNumber}` });
    await panelOf(trashOrders[approved]).getByText("Reason: Added by mistake").waitFor();
    expect(
      await panelOf(trashOrders[moved])
        .getByText(/^Reason:/)
        .count(),
    ).toBe(0);
    await panelOf(trashOrders[moved])
      .getByText(/^Moved to the trash .* by Asha Admin$/)
      .waitFor();
    await screenshot(page, "trash");
    for (const order of [trashOrders[approved], trashOrders[moved]]) {
      await panelOf(order).getByRole("button", { name: "Restore" }).click();
      await expect
        .poll(() => noticeLine(page).textContent())
        .toBe(`Order ${order.orderNumber} restored. It counts in sales and the order list again.`);
    }
    await page.getByText("The trash is empty.").waitFor();

    // Restored, the orders are found again.
    await page.getByRole("navigation").getByRole("button", { name: "Orders / Pickup" }).click();
    await search(page).fill("9000000099");
    await expect.poll(() => openButtons(page).count()).toBe(3);
    await page.close();
  });
});
