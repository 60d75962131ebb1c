// The Machines and Inventory screens against the real core through counter-bridge. The steps of
// each screen build on each other: one fresh data folder for the whole file.
import type { Locator, Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { useBrowserAndBridge } from "./support/fixture";
import {
  addAdminAndStaff,
  errorLine,
  noticeLine,
  openSection as openSectionOf,
  row,
  sentArgs,
  statCard,
} from "./support/office-steps";
import { screenshot } from "./support/pages";

const run = useBrowserAndBridge();
const openSection = (role: "admin" | "staff", section: string) => openSectionOf(run, role, section);

beforeAll(() => addAdminAndStaff(run.bridge));

const QUANTITY_TEXT = "Enter a quantity above zero with at most three decimals, like 2 or 0.5.";

async function stat(page: Page, label: string): Promise<[string, string]> {
  const card = statCard(page, label);
  return [(await card.locator("[data-slot=stat-value]").textContent()) ?? "", await toneOf(card)];
}

async function toneOf(card: Locator): Promise<string> {
  return (await card.getAttribute("data-stat")) ?? "";
}

async function confirmDelete(page: Page, rowName: string, reason: string) {
  const target = row(page, rowName);
  await target.getByRole("button", { name: "Delete", exact: true }).click();
  await target.getByLabel("Reason").fill(reason);
  await target.getByRole("button", { name: "Confirm delete" }).click();
}

describe("the machines screen", () => {
  it("adds a machine, refuses a bad one word for word, records a service and deletes", async () => {
    const page = await openSection("admin", "Machines");
    await page.getByText("No machines yet. Add your washers, dryers and irons.").waitFor();
    expect(await stat(page, "Machines")).toEqual(["0", "neutral"]);
    expect(await stat(page, "Service due")).toEqual(["0", "good"]);

    const creates = sentArgs(page, "counter_create_machine");
    await page.getByRole("button", { name: "Add machine" }).click();
    const form = page.getByRole("form", { name: "Add machine" });
    await form.getByLabel("Type").fill("Washer");
    await form.getByRole("button", { name: "Save machine" }).click();
    await expect.poll(() => errorLine(page).textContent()).toBe("Machine name is required.");
    // The refusal leaves the form open with what was typed.
    await expect(form.getByLabel("Type").inputValue()).resolves.toBe("Washer");

    await form.getByLabel("Name").fill("  Washer 1 ");
    await form.getByRole("button", { name: "Save machine" }).click();
    await expect.poll(() => noticeLine(page).textContent()).toBe("Machine added.");
    await row(page, "Washer 1").waitFor();
    expect(await form.count()).toBe(0);
    expect(creates[1]).toEqual({
      input: { name: "Washer 1", machineType: "Washer" },
    });

    // A machine last serviced long ago with its next service past is due.
    await page.getByRole("button", { name: "Add machine" }).click();
    await form.getByLabel("Name").fill("Dryer 1");
    await form.getByLabel("Type").fill("Dryer");
    await form.getByLabel("Capacity (optional)").fill(" 12 kg ");
    await form.getByLabel("Last serviced").fill("2024-01-10");
    await form.getByLabel("Next service due").fill("2024-04-10");
    await form.getByRole("button", { name: "Save machine" }).click();
    await expect.poll(() => row(page, "Dryer 1").getByText("Due", { exact: true }).count()).toBe(1);
    expect(await stat(page, "Service due")).toEqual(["1", "warn"]);
    expect(await stat(page, "Machines")).toEqual(["2", "neutral"]);
    await screenshot(page, "office-machines");

    // A service without a next date clears it, and the badge with it.
    const updates = sentArgs(page, "counter_update_machine");
    await row(page, "Dryer 1").getByRole("button", { name: "Record service" }).click();
    const service = page.getByRole("form", { name: "Record service" });
    await service.getByText("Record service: Dryer 1").waitFor();
    await service.getByLabel("Service notes").fill("Belt changed");
    await service.getByRole("button", { name: "Save service" }).click();
    await expect.poll(() => noticeLine(page).textContent()).toBe("Service recorded.");
    await expect.poll(() => stat(page, "Service due")).toEqual(["0", "good"]);
    expect(await row(page, "Dryer 1").getByText("Due", { exact: true }).count()).toBe(0);
    const sent = updates[0] as { input: Record<string, string> };
    expect(Object.keys(sent.input).sort()).toEqual(
      ["capacity", "lastMaintenanceDate", "machineType", "name", "notes"].sort(),
    );
    expect(sent.input.capacity).toBe("12 kg");
    await row(page, "Dryer 1").getByText("Belt changed").waitFor();

    // The core's date rule, word for word.
    await row(page, "Washer 1").getByRole("button", { name: "Edit" }).click();
    const edit = page.getByRole("form", { name: "Edit machine" });
    await edit.getByLabel("Next service due").fill("2024-01-01");
    await edit.getByLabel("Last serviced").fill("2024-02-01");
    await edit.getByRole("button", { name: "Save machine" }).click();
    await expect
      .poll(() => errorLine(page).textContent())
      .toBe("The next maintenance date cannot be before the last one.");

    // A reason too short is refused before anything is sent.
    const deletes = sentArgs(page, "counter_delete_machine");
    await confirmDelete(page, "Washer 1", "ab");
    await expect
      .poll(() => row(page, "Washer 1").getByRole("alert").textContent())
      .toBe("Enter a reason of 3 to 200 characters.");
    expect(deletes).toHaveLength(0);
    await row(page, "Washer 1").getByLabel("Reason").fill("  Sold to a friend ");
    await row(page, "Washer 1").getByRole("button", { name: "Confirm delete" }).click();
    await expect.poll(() => noticeLine(page).textContent()).toBe("Machine deleted.");
    await expect.poll(() => row(page, "Washer 1").count()).toBe(0);
    expect(deletes[0]).toMatchObject({ reason: "Sold to a friend" });
    await page.close();
  });

  it("shows staff no delete control", async () => {
    const page = await openSection("staff", "Machines");
    const dryer = row(page, "Dryer 1");
    await dryer.getByRole("button", { name: "Record service" }).waitFor();
    expect(await dryer.getByRole("button", { name: "Edit" }).count()).toBe(1);
    expect(await dryer.getByRole("button", { name: "Delete" }).count()).toBe(0);
    await page.close();
  });
});

describe("the inventory screen", () => {
  it("adds an item, moves its stock and deletes it", async () => {
    const page = await openSection("admin", "Inventory");
    await page.getByText("No items yet. Add the supplies you want to keep an eye on.").waitFor();
    expect(await stat(page, "Items")).toEqual(["0", "neutral"]);
    expect(await stat(page, "Low stock")).toEqual(["0", "good"]);

    const creates = sentArgs(page, "counter_create_inventory_item");
    await page.getByRole("button", { name: "Add item" }).click();
    const form = page.getByRole("form", { name: "Add item" });
    await form.getByLabel("Item name").fill("Detergent");
    await form.getByLabel("Unit", { exact: true }).fill("kg");
    // The screen's own checks send nothing.
    for (const [field, text, message] of [
      ["Warn me at or below", "1,000", QUANTITY_TEXT],
      ["Stock on hand now", "0.0005", QUANTITY_TEXT],
      ["Cost per unit (₹, optional)", "120.505", "Enter the cost as an amount like 120 or 120.50."],
    ] as const) {
      await form.getByLabel(field).fill(text);
      await form.getByRole("button", { name: "Save item" }).click();
      await expect.poll(() => errorLine(page).textContent()).toBe(message);
      await form.getByLabel(field).fill("");
    }
    expect(creates).toHaveLength(0);

    await form.getByLabel("Warn me at or below").fill("2");
    await form.getByLabel("Stock on hand now").fill("5");
    await form.getByLabel("Cost per unit (₹, optional)").fill("120.5");
    await form.getByRole("button", { name: "Save item" }).click();
    await expect.poll(() => noticeLine(page).textContent()).toBe("Item added.");
    expect(creates).toEqual([
      {
        input: {
          name: "Detergent",
          unit: "kg",
          minimumQuantity: 2,
          openingQuantity: 5,
          purchaseCostMinor: 12050,
        },
      },
    ]);
    const detergent = row(page, "Detergent");
    await expect
      .poll(async () => (await detergent.getByRole("cell").allTextContents()).slice(0, 4))
      .toEqual(["Detergent", "5 kg", "2 kg", "₹120.50"]);

    // An item without a warning level or cost: an empty cost sends no key.
    await page.getByRole("button", { name: "Add item" }).click();
    await form.getByLabel("Item name").fill("Hangers");
    await form.getByLabel("Unit", { exact: true }).fill("pcs");
    await form.getByRole("button", { name: "Save item" }).click();
    await expect
      .poll(async () =>
        (await row(page, "Hangers").getByRole("cell").allTextContents()).slice(0, 4),
      )
      .toEqual(["Hangers", "0 pcs", "—", "—"]);
    expect(creates[1]).toEqual({
      input: { name: "Hangers", unit: "pcs", minimumQuantity: 0 },
    });

    // Taking out more than there is: the core's refusal, and the form stays.
    const moves = sentArgs(page, "counter_adjust_inventory");
    await detergent.getByRole("button", { name: "Adjust stock" }).click();
    const adjust = page.getByRole("form", { name: "Adjust stock" });
    await adjust.getByText("Adjust stock: Detergent").waitFor();
    await adjust.getByLabel("What happened").selectOption({ label: "Stock out (used)" });
    await expect(adjust.getByLabel("Reason").inputValue()).resolves.toBe("Used in the shop");
    await adjust.getByLabel("Quantity").fill("2.");
    await adjust.getByRole("button", { name: "Save stock change" }).click();
    await expect.poll(() => errorLine(page).textContent()).toBe(QUANTITY_TEXT);
    expect(moves).toHaveLength(0);
    await adjust.getByLabel("Quantity").fill("7");
    await adjust.getByRole("button", { name: "Save stock change" }).click();
    await expect
      .poll(() => errorLine(page).textContent())
      .toBe("Stock cannot become negative; only 5 kg in stock.");
    expect(await adjust.count()).toBe(1);

    await adjust.getByLabel("Quantity").fill("3.5");
    await adjust.getByRole("button", { name: "Save stock change" }).click();
    await expect.poll(() => noticeLine(page).textContent()).toBe("Stock updated.");
    expect(moves[1]).toEqual({
      input: {
        itemId: expect.any(String),
        transactionType: "stock_out",
        changeQuantity: -3.5,
        reason: "Used in the shop",
      },
    });
    await expect
      .poll(() => detergent.getByRole("cell").nth(1).textContent())
      .toBe("1.5 kg Low stock");
    expect(await stat(page, "Low stock")).toEqual(["1", "bad"]);
    expect(await stat(page, "Items")).toEqual(["2", "neutral"]);
    await screenshot(page, "office-inventory");

    await confirmDelete(page, "Hangers", "Counted wrong");
    await expect.poll(() => noticeLine(page).textContent()).toBe("Item deleted.");
    await expect.poll(() => row(page, "Hangers").count()).toBe(0);
    await page.close();
  });

  it("lets staff adjust stock but not delete", async () => {
    const page = await openSection("staff", "Inventory");
    const detergent = row(page, "Detergent");
    await detergent.getByRole("button", { name: "Adjust stock" }).click();
    const adjust = page.getByRole("form", { name: "Adjust stock" });
    await adjust.getByLabel("What happened").selectOption({ label: "Count correction: add" });
    await expect(adjust.getByLabel("Reason").inputValue()).resolves.toBe("Count correction");
    await adjust.getByLabel("Quantity").fill("0.5");
    await adjust.getByRole("button", { name: "Save stock change" }).click();
    await expect
      .poll(() => detergent.getByRole("cell").nth(1).textContent())
      .toBe("2 kg Low stock");
    expect(await detergent.getByRole("button", { name: "Delete" }).count()).toBe(0);
    await page.close();
  });
});
