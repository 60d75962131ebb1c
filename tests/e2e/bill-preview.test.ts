// The bill preview dialog over the order entry and the order detail pages, against the real core
// through counter-bridge: the laid-out pages come from the core and are drawn in the browser.
import type { Locator, Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { invoke } from "./support/counter-bridge";
import { useBrowserAndBridge } from "./support/fixture";
import { ADMIN, STAFF, openSection, sentArgs } from "./support/office-steps";
import { saveOrder, type SavedOrder } from "./support/order-steps";
import { OUTPUT_DIR } from "./support/pages";

const run = useBrowserAndBridge();

// The first line of the terms every bill carries.
const TERMS_HEADING = "अटी व शर्ती :";

let shirt = "";
let saved: SavedOrder;

beforeAll(async () => {
  // Setting up the administrator signs the bridge's own session in, which saves the order.
  for (const [command, args] of [
    ["counter_setup_admin", { input: ADMIN }],
    ["counter_create_staff", { input: STAFF }],
  ] as const) {
    expect((await invoke(run.bridge, command, args)).err).toBeUndefined();
  }
  saved = await saveOrder(run.bridge, { name: "Sanjay Kulkarni", phone: "9876505678" }, 3);
  const catalogue = (await invoke(run.bridge, "counter_get_catalogue")).ok as {
    garments: Array<{ id: string; nameEn: string }>;
  };
  shirt = catalogue.garments.find((garment) => garment.id === "g-shirt")?.nameEn ?? "";
  expect(shirt).not.toBe("");
});

const dialog = (page: Page) => page.getByRole("dialog");
const billPages = (page: Page) => dialog(page).getByRole("img", { name: /^Bill page \d+ of \d+$/ });

// The preview's texts as drawn, line by line.
async function drawnText(page: Page): Promise<string[]> {
  return dialog(page).locator("svg text").allTextContents();
}

// The Marathi terms must be shaped, not boxes: a drawn Devanagari line is as wide as the same
// characters measured by the browser's own text layout, and far wider than nothing.
async function termsWidth(page: Page): Promise<number> {
  const terms = dialog(page).locator("svg text", { hasText: TERMS_HEADING });
  return terms.evaluate((text: SVGTextElement) => text.getComputedTextLength());
}

// Escape, a press on the backdrop and Close each shut the dialog; `open` brings it back.
async function closesEveryWay(page: Page, open: () => Promise<void>) {
  const ways: Array<[string, () => Promise<void>]> = [
    ["Escape", () => page.keyboard.press("Escape")],
    ["backdrop", () => page.mouse.click(4, 4)],
    ["Close", () => dialog(page).getByRole("button", { name: "Close" }).click()],
  ];
  for (const [way, close] of ways) {
    await open();
    await billPages(page).first().waitFor();
    await close();
    await expect.poll(() => dialog(page).count(), { message: way }).toBe(0);
  }
}

// The dialog alone, large enough to read the Devanagari terms.
async function keepPicture(page: Page, name: string) {
  await page.setViewportSize({ width: 1280, height: 1400 });
  await dialog(page).screenshot({ path: `${OUTPUT_DIR}/${name}.png` });
}

async function pressTwice(button: Locator) {
  await button.dblclick();
}

describe("the bill preview dialog", () => {
  it("previews the order being entered, marked as not saved", async () => {
    const page = await openSection(run, "staff", "New order");
    await page.getByLabel("Name", { exact: true }).fill("Kavita Rao");
    await page.getByLabel("Mobile number", { exact: true }).fill("9876501234");
    const chip = page.getByRole("button", { name: `Add ${shirt} Dry Clean`, exact: true });
    await chip.click();
    await chip.click();
    const summary = page.getByLabel("Current order");
    const previewButton = summary.getByRole("button", { name: "Preview bill" });
    await expect.poll(() => previewButton.isEnabled()).toBe(true);

    // Two quick presses ask the core once.
    const previews = sentArgs(page, "counter_preview_draft_bill");
    await pressTwice(previewButton);
    await billPages(page).first().waitFor();
    expect(previews).toHaveLength(1);
    await expect(dialog(page).getByRole("heading", { name: "Bill preview" }).count()).resolves.toBe(
      1,
    );
    const pages = await billPages(page).count();
    await expect(billPages(page).first().getAttribute("aria-label")).resolves.toBe(
      `Bill page 1 of ${pages}`,
    );
    const text = await drawnText(page);
    expect(text.join("\n")).toContain("NOT SAVED YET");
    expect(text.join("\n")).toContain("Kavita Rao");
    expect(text.join("\n")).toContain("₹0.00");
    expect(text).toContain(TERMS_HEADING);
    expect(await termsWidth(page)).toBeGreaterThan(20);
    await keepPicture(page, "bill-preview-draft");
    // A draft cannot be printed from its preview.
    await expect(
      dialog(page).getByRole("button", { name: "Print this bill" }).count(),
    ).resolves.toBe(0);

    await page.keyboard.press("Escape");
    await expect.poll(() => dialog(page).count()).toBe(0);
    await closesEveryWay(page, () => previewButton.click());
    await page.close();
  });

  it("previews a saved order's bill from its page", async () => {
    const page = await openSection(run, "admin", "Orders / Pickup");
    const search = page.getByLabel("Search bill number, phone, name or tag ID");
    await search.fill(saved.orderNumber);
    // Enter opens the only row shown, once the search has answered.
    await page.getByRole("button", { name: `Open bill ${saved.orderNumber}` }).waitFor();
    await search.press("Enter");
    const detail = page.getByRole("region", { name: "Order detail" });
    await detail.getByRole("heading", { name: saved.orderNumber }).waitFor();

    const previews = sentArgs(page, "counter_preview_order_bill");
    const previewButton = detail.getByRole("button", { name: "Preview bill" });
    await pressTwice(previewButton);
    await billPages(page).first().waitFor();
    expect(previews).toEqual([{ orderId: saved.orderId }]);
    await expect(
      dialog(page)
        .getByRole("heading", { name: `Bill ${saved.orderNumber}` })
        .count(),
    ).resolves.toBe(1);
    await expect(billPages(page).first().getAttribute("aria-label")).resolves.toMatch(
      /^Bill page 1 of \d+$/,
    );
    const text = await drawnText(page);
    expect(text.join("\n")).not.toContain("NOT SAVED YET");
    expect(text.join("\n")).toContain(saved.orderNumber);
    expect(text).toContain(TERMS_HEADING);
    expect(await termsWidth(page)).toBeGreaterThan(20);
    await keepPicture(page, "bill-preview-saved");

    await page.keyboard.press("Escape");
    await expect.poll(() => dialog(page).count()).toBe(0);
    await closesEveryWay(page, () => previewButton.click());
    // A preview writes no print job.
    const detailReply = await invoke(run.bridge, "counter_get_order", { orderId: saved.orderId });
    const jobs = (detailReply.ok as { printJobs: unknown[] }).printJobs;
    expect(jobs).toHaveLength(saved.printJobs.length);
    await page.close();
  });
});
