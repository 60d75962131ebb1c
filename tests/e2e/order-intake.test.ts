// Taking an order at the counter, correcting its bill and taking its money, against the real core
// through counter-bridge. The steps build on each other: one fresh data folder for the file.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { invoke } from "./support/counter-bridge";
import { useBrowserAndBridge } from "./support/fixture";
import { addAdminAndStaff, errorLine, openSection, sentArgs } from "./support/office-steps";
import { screenshot } from "./support/pages";

const run = useBrowserAndBridge();

interface Catalogue {
  garments: Array<{ id: string; nameEn: string }>;
  services: Array<{ id: string; name: string }>;
}
type Sent = Record<string, unknown> & { input: Record<string, unknown> };

const noticeLine = (page: Page) => page.locator("[data-slot=notice]");
const summary = (page: Page) => page.getByLabel("Current order");
const field = (page: Page, label: string) => page.getByLabel(label, { exact: true });

// The seeded shirt line of the rate card: Dry Clean ₹40.00 and Iron ₹10.00 a piece.
let shirt = "";
async function learnShirt() {
  const catalogue = (await invoke(run.bridge, "counter_get_catalogue")).ok as Catalogue;
  shirt = catalogue.garments.find((garment) => garment.id === "g-shirt")?.nameEn ?? "";
  expect(shirt).not.toBe("");
}
const chip = (page: Page, service: string) =>
  page.getByRole("button", { name: `Add ${shirt} ${service}`, exact: true });

// An order saved straight through the core, as an earlier visit would have left it.
async function saveThroughCore(customer: Record<string, string>, key: string) {
  const input = {
    customer,
    items: [{ garmentId: "g-shirt", serviceId: "svc-dry-clean", quantity: 2 }],
  };
  const quote = await invoke(run.bridge, "counter_quote_order", { input });
  expect(quote.err).toBeUndefined();
  const saved = await invoke(run.bridge, "counter_save_order", {
    input: { ...input, reviewedQuote: quote.ok, idempotencyKey: key },
  });
  expect(saved.err).toBeUndefined();
  return saved.ok as { orderId: string; orderNumber: string };
}

// A new customer's order of `pieces` of one service, typed in and saved; the page is then on
// the order's print progress.
async function enterAndSave(
  page: Page,
  name: string,
  phone: string,
  service: string,
  pieces: number,
) {
  await field(page, "Name").fill(name);
  await field(page, "Mobile number").fill(phone);
  for (let i = 0; i < pieces; i += 1) await chip(page, service).click();
  const save = summary(page).getByRole("button", { name: "Save & Print" });
  await expect.poll(() => save.isEnabled()).toBe(true);
  await save.click();
  await page.getByRole("button", { name: "← Order" }).waitFor();
}

// What the page last received from a command.
function replies(page: Page, command: string) {
  const bodies: Array<{ ok?: Record<string, unknown>; err?: string }> = [];
  page.on("response", async (response) => {
    if (response.url().endsWith(`/invoke/${command}`)) bodies.push(await response.json());
  });
  return bodies;
}

describe("order entry", () => {
  it("takes a looked-up customer's order garment by garment and saves it once", async () => {
    await addAdminAndStaff(run.bridge);
    const page = await openSection(run, "staff", "New order");
    await learnShirt();
    await saveThroughCore(
      { name: "Meera Joshi", phone: "9876500001", address: "Kothrud, Pune" },
      "earlier-visit",
    );
    const searches = sentArgs(page, "counter_search_customers");
    const quotes = sentArgs(page, "counter_quote_order") as Sent[];
    const saves = sentArgs(page, "counter_save_order") as Sent[];
    const saveReplies = replies(page, "counter_save_order");

    // Typing the number asks far fewer searches than there are keys, the last for the whole
    // number (the exact count under the delay is a unit test's: this machine may pause).
    await field(page, "Mobile number").pressSequentially("9876500001", {
      delay: 40,
    });
    const matches = page.getByRole("list", { name: "Matching customers" });
    await matches.getByRole("button", { name: /Meera Joshi/ }).click();
    expect(searches.at(-1)).toEqual({ query: "9876500001" });
    expect(searches.length).toBeLessThan(8);
    await expect(field(page, "Name").inputValue()).resolves.toBe("Meera Joshi");
    const address = field(page, "Address (optional)");
    await expect(address.inputValue()).resolves.toBe("Kothrud, Pune");
    await expect(address.getAttribute("readonly")).resolves.not.toBeNull();
    await page
      .getByText("This is the saved address. Correct it on the Customers screen.")
      .waitFor();
    await expect(matches.count()).resolves.toBe(0);

    // Typing the phone again unties the customer and frees the address.
    await field(page, "Mobile number").fill("98765000");
    await expect(address.inputValue()).resolves.toBe("");
    await expect(address.getAttribute("readonly")).resolves.toBeNull();
    await matches.getByRole("button", { name: /Meera Joshi/ }).click();

    // The tile shows the garment's picture, loaded from the embedded files.
    const picture = page.getByRole("listitem", { name: shirt }).locator("img");
    await expect(picture.getAttribute("src")).resolves.toBe("/garments/shirt-only-transparent.png");
    await expect
      .poll(() => picture.evaluate((image: HTMLImageElement) => image.naturalWidth))
      .toBeGreaterThan(0);

    quotes.length = 0;
    for (let i = 0; i < 3; i += 1) await chip(page, "Dry Clean").click();
    await chip(page, "Iron").click();
    await chip(page, "Iron").click();
    await expect(chip(page, "Dry Clean").textContent()).resolves.toContain("×3");
    await expect
      .poll(() =>
        summary(page)
          .getByText(/^2 × ₹10\.00 = ₹20\.00$/)
          .count(),
      )
      .toBe(1);
    await summary(page).getByText("3 × ₹40.00 = ₹120.00").waitFor();
    await summary(page).getByText("5 pieces").waitFor();
    // Each quote answers the draft as it stood when asked; the last one holds every line.
    expect(quotes.at(-1)?.input.items).toEqual([
      { garmentId: "g-shirt", serviceId: "svc-dry-clean", quantity: 3 },
      { garmentId: "g-shirt", serviceId: "svc-iron", quantity: 2 },
    ]);
    expect(quotes.at(-1)?.input.customer).toMatchObject({
      customerId: expect.any(String),
    });

    await summary(page).getByRole("button", { name: "Give a discount" }).click();
    await summary(page).getByRole("button", { name: "10%" }).click();
    await expect(field(page, "Discount on this bill (₹)").inputValue()).resolves.toBe("14.00");
    await summary(page).getByText("-₹14.00").waitFor();
    await summary(page).getByText("₹126.00").waitFor();
    await screenshot(page, "order-entry");

    // A double press saves one order and the page moves to its print progress.
    await summary(page).getByRole("button", { name: "Save & Print" }).dblclick();
    await page.getByRole("button", { name: "← Order" }).waitFor();
    expect(saves).toHaveLength(1);
    expect(saves[0].input).toMatchObject({
      manualDiscountMinor: 1400,
      idempotencyKey: expect.any(String),
      reviewedQuote: expect.objectContaining({ totalMinor: 12600 }),
    });
    await expect.poll(() => saveReplies.length).toBe(1);
    const saved = saveReplies[0].ok as { orderNumber: string };
    await expect
      .poll(async () =>
        [
          ...(await noticeLine(page).allTextContents()),
          ...(await errorLine(page).allTextContents()),
        ].join(" "),
      )
      .toContain(`Order ${saved.orderNumber}`);
    await page.close();
  });

  it("keeps the request key after a failed save, so the retry gives the same order", async () => {
    const page = await openSection(run, "staff", "New order");
    const saves = sentArgs(page, "counter_save_order") as Sent[];
    const saveReplies = replies(page, "counter_save_order");
    // The first save reaches the core, but its answer is lost on the way back.
    let lost = false;
    await page.route("**/invoke/counter_save_order", async (route) => {
      if (lost) return route.continue();
      lost = true;
      await route.fetch();
      await route.abort();
    });
    await field(page, "Name").fill("Kiran Patil");
    await field(page, "Mobile number").fill("9822012345");
    await chip(page, "Iron").click();
    const save = summary(page).getByRole("button", { name: "Save & Print" });
    await expect.poll(() => save.isEnabled()).toBe(true);
    await save.click();
    await expect
      .poll(() => errorLine(page).textContent())
      .toMatch(
        /^Order save did not complete: .*\. The same request key will be retained if you retry\.$/,
      );
    await save.click();
    await page.getByRole("button", { name: "← Order" }).waitFor();
    expect(saves).toHaveLength(2);
    expect(saves[1].input.idempotencyKey).toBe(saves[0].input.idempotencyKey);
    const second = saveReplies.at(-1)?.ok as { orderNumber: string };

    // The next order is a new one, under a new key.
    await page.getByRole("navigation").getByRole("button", { name: "New order" }).click();
    await enterAndSave(page, "Kiran Patil", "9822012345", "Iron", 1);
    expect(saves).toHaveLength(3);
    expect(saves[2].input.idempotencyKey).not.toBe(saves[0].input.idempotencyKey);
    await expect.poll(() => saveReplies.length).toBe(2);
    expect((saveReplies.at(-1)?.ok as { orderNumber: string }).orderNumber).not.toBe(
      second.orderNumber,
    );
    await page.close();
  });
});

describe("payments and the bill edit of a saved order", () => {
  it("takes a cash payment and a Cash + UPI split on the order's page, once each", async () => {
    const page = await openSection(run, "staff", "New order");
    const payments = sentArgs(page, "counter_record_payment");
    const splits = sentArgs(page, "counter_record_split_payment");
    await enterAndSave(page, "Anil Shah", "9811122233", "Dry Clean", 5);
    await page.getByRole("button", { name: "← Order" }).click();

    // ₹200.00 due: ₹50.00 in cash with no hand-over, pressed twice.
    const money = page.getByRole("region", { name: "Payment" });
    for (const box of await page.getByRole("checkbox").all()) await box.uncheck();
    await field(page, "Amount received now (₹)").fill("50");
    await money.getByRole("button", { name: "Receive ₹50.00" }).dblclick();
    await noticeLine(page).getByText("Received ₹50.00.").waitFor();
    expect(payments).toHaveLength(1);
    const history = money.getByRole("list", { name: "Payment history" });
    await expect(history.getByRole("listitem").count()).resolves.toBe(1);

    // The rest as Cash + UPI, still handing nothing over.
    for (const box of await page.getByRole("checkbox").all()) await box.uncheck();
    await money
      .getByRole("group", { name: "Payment method" })
      .getByRole("button", {
        name: "Cash + UPI",
      })
      .click();
    await field(page, "Cash amount (₹)").fill("100");
    await field(page, "UPI amount (₹)").fill("50");
    await money.getByRole("button", { name: "Receive ₹100.00 Cash + ₹50.00 UPI" }).click();
    await noticeLine(page).getByText("Received ₹150.00 (₹100.00 Cash + ₹50.00 UPI).").waitFor();
    expect(splits).toHaveLength(1);
    await expect(history.getByRole("listitem").count()).resolves.toBe(3);
    await expect(
      money.getByText("Balance", { exact: true }).locator("..").textContent(),
    ).resolves.toContain("₹0.00");
    await screenshot(page, "order-paid");
    await page.close();
  });

  it("lets an administrator change a line and void a payment with a reason", async () => {
    const page = await openSection(run, "admin", "New order");
    await enterAndSave(page, "Leela Rao", "9833344455", "Dry Clean", 2);
    await page.getByRole("button", { name: "← Order" }).click();
    await field(page, "Amount received now (₹)").fill("80");
    for (const box of await page.getByRole("checkbox").all()) await box.uncheck();
    await page.getByRole("button", { name: "Receive ₹80.00" }).click();
    await noticeLine(page).getByText("Received ₹80.00.").waitFor();

    // One shirt fewer at a lower price: the new total is below what was paid.
    const edits = sentArgs(page, "counter_edit_order") as Array<Record<string, unknown>>;
    await page.getByRole("button", { name: "Edit bill" }).click();
    const line = `${shirt} · Dry Clean`;
    await field(page, `Quantity for ${line}`).fill("1");
    await field(page, `Price each for ${line}`).fill("30");
    await page.getByText("To give back").waitFor();
    await expect(
      page.getByText("To give back").locator("xpath=following-sibling::dd[1]").textContent(),
    ).resolves.toBe("₹50.00");
    const saveChanges = page.getByRole("button", { name: "Save changes" });
    await field(page, "Reason for the change").fill("ok");
    await expect(saveChanges.isDisabled()).resolves.toBe(true);
    await field(page, "Reason for the change").fill("Customer took one shirt back");
    await expect.poll(() => saveChanges.isEnabled()).toBe(true);
    await screenshot(page, "bill-edit");
    await saveChanges.click();
    await noticeLine(page)
      .getByText("Bill updated. Reprint the bill or tags if the customer needs new copies.")
      .waitFor();
    expect(edits).toHaveLength(1);
    expect(edits[0].input).toMatchObject({
      reason: "Customer took one shirt back",
      reviewedTotalMinor: 3000,
      items: [
        {
          garmentId: "g-shirt",
          serviceId: "svc-dry-clean",
          quantity: 1,
          unitPriceOverrideMinor: 3000,
        },
      ],
    });

    // The payment is voided from the bill edit's payments panel.
    await page.getByRole("button", { name: "Edit bill" }).click();
    const panel = page.getByRole("region", { name: "Payments" });
    await panel.getByRole("button", { name: "Void ₹80.00 payment" }).click();
    const confirm = panel.getByRole("button", { name: "Confirm void" });
    await panel.getByLabel("Reason for voiding").fill("ab");
    await expect(confirm.isDisabled()).resolves.toBe(true);
    await panel.getByLabel("Reason for voiding").fill("Paid twice by mistake");
    await confirm.click();
    await noticeLine(page)
      .getByText("Payment voided. Give the money back to the customer if it was already taken.")
      .waitFor();
    const money = page.getByRole("region", { name: "Payment" });
    await money.getByRole("list", { name: "Payment history" }).getByText("Cancelled").waitFor();
    await page.close();
  });
});
