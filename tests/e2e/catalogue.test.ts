// The rate card, the discounts and the garment pictures against the real core through
// counter-bridge. The steps build on each other: one fresh data folder for the whole file.
import { execFileSync } from "node:child_process";
import { join } from "node:path";
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { useBrowserAndBridge } from "./support/fixture";
import { screenshot } from "./support/pages";
import { choose, signIn } from "./support/shell-steps";

const run = useBrowserAndBridge();

// The bodies of every call of `command` made from the page, parsed.
function sentArguments(page: Page, command: string) {
  const bodies: Array<Record<string, unknown>> = [];
  page.on("request", (request) => {
    if (request.url().endsWith(`/invoke/${command}`)) bodies.push(request.postDataJSON());
  });
  return bodies;
}

function reloaded(page: Page) {
  return page.waitForResponse((response) =>
    response.url().endsWith("/invoke/counter_list_discounts"),
  );
}

function errorLine(page: Page) {
  return page.locator("[data-slot=error]").allTextContents();
}

async function openAdmin(page: Page, tab: string) {
  await choose(page, "Admin");
  await page.getByRole("tablist").getByRole("tab", { name: tab }).click();
}

function saveBar(page: Page) {
  return page.locator("[data-slot=rate-save-bar]");
}

describe("catalogue screens in the browser", () => {
  it("reaches the signed-in shell without a refusal after setup and after a sign-in", async () => {
    const page = await run.browser.newPage();
    await page.goto(run.bridge.url);
    const card = page.locator("[data-slot=centred-card]");
    await card.getByLabel("Admin name").fill("Asha Admin");
    await card.getByLabel("PIN", { exact: true }).fill("2468");
    await card.getByLabel("Confirm PIN").fill("2468");
    await card.getByRole("button", { name: "Create admin account" }).click();
    await page.getByRole("banner").waitFor();
    await expect(errorLine(page)).resolves.toEqual([]);
    await page.getByRole("button", { name: "Lock" }).click();
    await page.close();

    const again = await run.browser.newPage();
    await again.goto(run.bridge.url);
    await signIn(again, "admin", "Asha Admin", "2468");
    await expect(errorLine(again)).resolves.toEqual([]);
    await again.getByRole("button", { name: "Lock" }).click();
    await again.close();
  });

  it("edits, renames, removes and adds garments and sends only the differences", async () => {
    const page = await run.browser.newPage();
    await page.goto(run.bridge.url);
    await signIn(page, "admin", "Asha Admin", "2468");
    const saves = sentArguments(page, "counter_save_rate_card");
    await openAdmin(page, "Rate card");
    await expect(saveBar(page).textContent()).resolves.toContain("No changes");

    // Shoes are billed per pair: their iron and starch cells are blocked.
    const shoeIron = page.getByLabel("Shoe washing Iron price", { exact: true });
    await expect(shoeIron.isDisabled()).resolves.toBe(true);
    await expect(shoeIron.getAttribute("placeholder")).resolves.toBe("No");

    await page.getByLabel("Saree Dry Clean price", { exact: true }).fill("150.5");
    await page.getByLabel("Name of garment Heavy Saree", { exact: true }).fill("  Silk   saree ");
    await page.getByLabel("Name of garment Dhotar", { exact: true }).fill("Dhoti");
    await page
      .locator("tr", { has: page.getByLabel("Name of garment Dhoti", { exact: true }) })
      .getByRole("button", { name: "Remove" })
      .click();
    await expect(saveBar(page).textContent()).resolves.toContain("3 changes not saved");

    // A price that cannot be read blocks the save with the garment's and service's names.
    const sareeIron = await page.getByLabel("Saree Iron price", { exact: true }).inputValue();
    await page.getByLabel("Saree Iron price", { exact: true }).fill("1,500");
    await expect(saveBar(page).getByRole("alert").textContent()).resolves.toBe(
      "Check the price of Saree for Iron: type it like 150 or 12.50.",
    );
    await expect(
      page.getByRole("button", { name: "Save", exact: true }).isDisabled(),
    ).resolves.toBe(true);
    await page.getByLabel("Saree Iron price", { exact: true }).fill(sareeIron);

    await page.getByRole("button", { name: "Add garment" }).click();
    const panel = page.getByRole("dialog", { name: "Add garment" });
    await panel.getByRole("button", { name: "Add to rate card" }).click();
    await expect(panel.getByRole("alert").textContent()).resolves.toBe("Give the garment a name.");
    await panel.getByLabel("Name").fill("saree");
    await panel.getByRole("button", { name: "Add to rate card" }).click();
    await expect(panel.getByRole("alert").textContent()).resolves.toBe(
      "A garment called saree already exists.",
    );
    await panel.getByLabel("Name").fill("Leather jacket");
    await panel.getByText("Jacket (classic)", { exact: true }).click();
    await expect(panel.getByText("Picture chosen", { exact: true }).count()).resolves.toBe(1);
    await panel.getByRole("button", { name: "Add to rate card" }).click();
    await expect(panel.count()).resolves.toBe(0);
    await page.getByLabel("Leather jacket Dry Clean price", { exact: true }).fill("250");
    await screenshot(page, "rate-card-edited");

    await page.getByRole("button", { name: "Save", exact: true }).click();
    await expect
      .poll(() => page.locator("[data-slot=notice]").textContent())
      .toBe("Rate card saved. New orders use it now.");
    expect(saves).toHaveLength(1);
    const changes = saves[0].changes as Record<string, unknown[]>;
    expect(changes.garments).toEqual([
      { id: "g-heavy-saree", name: "Silk saree" },
      { id: "g-dhoti", removed: true },
    ]);
    expect(changes.services).toEqual([]);
    expect(changes.newGarments).toEqual([
      { ref: "new:1", name: "Leather jacket", picture: "jacket" },
    ]);
    expect(changes.newServices).toEqual([]);
    expect(changes.prices).toEqual([
      { garmentId: "g-saree", serviceId: "svc-dry-clean", priceMinor: 15050 },
      { garmentId: "new:1", serviceId: "svc-dry-clean", priceMinor: 25000 },
    ]);

    // The reply replaced the grid: the new garment is a saved row and nothing is left to save.
    await expect(saveBar(page).textContent()).resolves.toContain("No changes");
    await expect(
      page.getByLabel("Leather jacket Dry Clean price", { exact: true }).inputValue(),
    ).resolves.toBe("250");
    await expect(
      page.getByLabel("Saree Dry Clean price", { exact: true }).inputValue(),
    ).resolves.toBe("150.50");
    await expect(page.getByLabel("Name of garment Dhotar", { exact: true }).count()).resolves.toBe(
      0,
    );
    await expect(page.getByText(/^Removed earlier: .*Dhotar/).count()).resolves.toBe(1);
    await expect(
      page
        .getByLabel("Picture of Leather jacket", { exact: true })
        .locator("img")
        .getAttribute("src"),
    ).resolves.toBe("/garments/jacket-transparent.png");
    await page.getByRole("button", { name: "Lock" }).click();
    await page.close();
  });

  it("offers all 62 pictures, each a 627 px picture that loads", async () => {
    const page = await run.browser.newPage();
    await page.goto(run.bridge.url);
    await signIn(page, "admin", "Asha Admin", "2468");
    await openAdmin(page, "Rate card");
    await page.getByLabel("Picture of Saree", { exact: true }).click();
    const picker = page.getByRole("group", { name: "Picture" });
    const labels = await picker.locator("label").allTextContents();
    expect(labels).toHaveLength(63);
    expect(labels[0]).toBe("No picture");
    expect(labels[1]).toBe("Shirt");
    expect(labels[62]).toBe("Footmat");
    await expect
      .poll(() =>
        picker
          .locator("img")
          .evaluateAll(
            (images) =>
              (images as HTMLImageElement[]).filter(
                (img) => img.complete && img.naturalWidth === 627,
              ).length,
          ),
      )
      .toBe(62);
    const sizes = await picker
      .locator("img")
      .evaluateAll((images) => (images as HTMLImageElement[]).map((img) => img.naturalHeight));
    expect(new Set(sizes)).toEqual(new Set([627]));
    await screenshot(page, "rate-card-pictures");
    await page.getByRole("button", { name: "Lock" }).click();
    await page.close();
  });

  it("sets the shop-wide and a customer's discount and turns it off and on", async () => {
    // The counter's customer search belongs to order intake; the customer itself is real.
    execFileSync("sqlite3", [
      join(run.bridge.dataDir, "laundry.db"),
      "PRAGMA busy_timeout=5000; INSERT INTO customers(id,customer_code,name,phone,created_at," +
        "updated_at,origin_device_id) VALUES('c-1','C-1','Ravi Kumar','9876543210','x','x','d')",
    ]);
    const page = await run.browser.newPage();
    await page.route("**/invoke/counter_search_customers", (route) =>
      route.fulfill({
        json: { ok: [{ address: null, id: "c-1", name: "Ravi Kumar", phone: "9876543210" }] },
      }),
    );
    await page.goto(run.bridge.url);
    await signIn(page, "admin", "Asha Admin", "2468");
    const sets = sentArguments(page, "counter_set_discount");
    await openAdmin(page, "Discounts");
    const percent = page.getByLabel("Shop-wide discount %");
    const save = page.getByRole("button", { name: "Save shop-wide discount" });
    await expect(percent.inputValue()).resolves.toBe("");
    await expect(page.getByLabel("Shop-wide discount active").isChecked()).resolves.toBe(true);

    await save.click();
    await expect
      .poll(() => page.locator("[data-slot=error]").textContent())
      .toBe("Enter a percentage from 0 to 100 with at most two decimals.");
    expect(sets).toHaveLength(0);

    for (const [index, [typed, bp]] of (
      [
        ["12.5", 1250],
        ["12.05", 1205],
      ] as const
    ).entries()) {
      await percent.fill(typed);
      // The rules are read again after the save; wait for that before typing on.
      await Promise.all([reloaded(page), save.click()]);
      expect(sets).toHaveLength(index + 1);
      expect(sets.at(-1)).toEqual({ customerId: null, percentBp: bp, active: true, label: "" });
      await expect.poll(() => percent.inputValue()).toBe(typed);
    }

    // Above 50 % the save waits for the acknowledgement, only while the rule is on.
    const acknowledgement = page.getByLabel("I understand this applies to every customer");
    await percent.fill("50");
    await expect(acknowledgement.count()).resolves.toBe(0);
    await percent.fill("60");
    await expect(acknowledgement.count()).resolves.toBe(1);
    await expect(save.isDisabled()).resolves.toBe(true);
    await page.getByLabel("Shop-wide discount active").uncheck();
    await expect(acknowledgement.count()).resolves.toBe(0);
    await expect(save.isDisabled()).resolves.toBe(false);
    await page.getByLabel("Shop-wide discount active").check();
    await acknowledgement.check();
    await expect(save.isDisabled()).resolves.toBe(false);

    await page.getByLabel("Customer name or mobile").fill("Rav");
    await page.getByRole("button", { name: "Ravi Kumar 9876543210" }).click();
    await expect(page.getByLabel("Customer name or mobile").inputValue()).resolves.toBe(
      "9876543210",
    );
    await page.getByLabel("Discount %", { exact: true }).fill("5");
    await page.getByRole("button", { name: "Save customer discount" }).click();
    const line = page.locator("[data-slot=discount-rule]");
    await expect
      .poll(() => line.textContent())
      .toBe("Ravi Kumar · 9876543210 · 5% · ActiveTurn off");
    expect(sets.at(-1)).toEqual({ customerId: "c-1", percentBp: 500, active: true, label: "" });
    // The reload after the save refilled the shop-wide form with what is stored.
    await expect(percent.inputValue()).resolves.toBe("12.05");

    await line.getByRole("button", { name: "Turn off" }).click();
    await expect.poll(() => line.textContent()).toBe("Ravi Kumar · 9876543210 · 5% · OffTurn on");
    expect(sets.at(-1)).toEqual({ customerId: "c-1", percentBp: 500, active: false, label: "" });
    await line.getByRole("button", { name: "Turn on" }).click();
    await expect
      .poll(() => line.textContent())
      .toBe("Ravi Kumar · 9876543210 · 5% · ActiveTurn off");
    await screenshot(page, "discounts");
    await page.close();
  });
});
