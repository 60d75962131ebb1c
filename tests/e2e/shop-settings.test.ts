// The administrator's shop settings screen against the real core through counter-bridge.
import type { Page } from "playwright-core";
import { beforeAll, describe, expect, it } from "vitest";
import { invoke } from "./support/counter-bridge";
import { useBrowserAndBridge } from "./support/fixture";
import { screenshot } from "./support/pages";
import { choose, signIn } from "./support/shell-steps";

const run = useBrowserAndBridge();
const ADMIN = { fullName: "Asha Admin", pin: "2468" };

beforeAll(async () => {
  for (const [command, args] of [
    ["counter_setup_admin", { input: ADMIN }],
    ["counter_lock", {}],
  ] as const) {
    expect((await invoke(run.bridge, command, args)).err).toBeUndefined();
  }
});

function countCalls(page: Page, command: string) {
  let calls = 0;
  page.on("request", (request) => {
    if (request.url().endsWith(`/invoke/${command}`)) calls += 1;
  });
  return () => calls;
}

async function openSettings(): Promise<Page> {
  // The core keeps one session for the whole process: each page starts signed out.
  await invoke(run.bridge, "counter_lock");
  const page = await run.browser.newPage();
  await page.goto(run.bridge.url);
  await signIn(page, "admin", ADMIN.fullName, ADMIN.pin);
  await choose(page, "Shop settings");
  await page
    .getByText("Set the centered bill header, message and terms, and TSC strip pitch.")
    .waitFor();
  return page;
}

const preview = (page: Page) => page.getByRole("complementary", { name: "Bill header preview" });
const tagPreview = (page: Page) => page.getByTestId("tag-preview");
const saveButton = (page: Page) => page.getByRole("button", { name: "Save settings" });
const discardButton = (page: Page) => page.getByRole("button", { name: "Discard changes" });
const buttonsDisabled = async (page: Page) => [
  await saveButton(page).isDisabled(),
  await discardButton(page).isDisabled(),
];

describe("the shop settings screen", () => {
  it("edits, previews and saves the settings", async () => {
    const page = await openSettings();
    const name = page.getByRole("textbox", { name: "Shop name", exact: true });
    await expect(name.inputValue()).resolves.toBe("Tavoline");
    expect(await buttonsDisabled(page)).toEqual([true, true]);

    // Typing a change back leaves nothing to save.
    await name.fill("Tavoline Dry Clean");
    expect(await buttonsDisabled(page)).toEqual([false, false]);
    await expect(preview(page).getByText("Tavoline Dry Clean").count()).resolves.toBe(1);
    await name.fill("Tavoline");
    expect(await buttonsDisabled(page)).toEqual([true, true]);

    await name.fill("  Tavoline Dry Clean ");
    await page.getByRole("textbox", { name: "Address" }).fill("Main Road, Pune");
    await page.getByLabel("Bill footer / terms").fill("  Thanks  \n\n visit again ");
    await page.getByLabel("Print customer phone").uncheck();
    await page.getByLabel("Print laundry name on tags").check();
    await page.getByLabel("Optional tag line").fill("Fresh every day");
    await page.getByLabel("Tag cut length (mm)").fill("40");
    await expect(preview(page).getByText("Main Road, Pune").count()).resolves.toBe(1);
    await expect(preview(page).getByText("Phone: 98765 43210").count()).resolves.toBe(0);
    await expect(
      preview(page).getByText("TSC tag preview · 50 mm wide × 40.0 mm").count(),
    ).resolves.toBe(1);
    await expect(tagPreview(page).getByText("Tavoline Dry Clean").count()).resolves.toBe(1);
    await expect(tagPreview(page).getByText("Fresh every day").count()).resolves.toBe(1);
    await expect(preview(page).locator('[lang="mr"]').textContent()).resolves.toContain(
      "4. नियम व अटी लागू.",
    );
    await screenshot(page, "shop-settings-edited");

    await saveButton(page).click();
    await expect
      .poll(() => page.getByRole("status").textContent())
      .toBe("Shop and print settings saved. New orders use them.");
    // The core's normal form replaces the draft.
    await expect(page.getByLabel("Bill footer / terms").inputValue()).resolves.toBe(
      "Thanks\n\nvisit again",
    );
    await expect(name.inputValue()).resolves.toBe("Tavoline Dry Clean");
    expect(await buttonsDisabled(page)).toEqual([true, true]);
    const stored = await invoke(run.bridge, "counter_get_shop_settings");
    expect(stored.ok).toMatchObject({
      shopName: "Tavoline Dry Clean",
      printCustomerPhone: false,
      printShopNameOnTags: true,
      tagLengthMm: 40.0,
    });
    await page.close();
  });

  it("checks the draft before sending it", async () => {
    const page = await openSettings();
    const saves = countCalls(page, "counter_save_shop_settings");
    const length = page.getByLabel("Tag cut length (mm)");
    await length.fill("");
    expect(await buttonsDisabled(page)).toEqual([false, false]);
    await expect(
      preview(page).getByText("TSC tag preview · 50 mm wide × — mm").count(),
    ).resolves.toBe(1);
    await saveButton(page).click();
    await expect
      .poll(() => page.getByRole("alert").first().textContent())
      .toBe("Tag cut length must be between 30 and 200 mm.");

    await length.fill("52.55");
    await saveButton(page).click();
    await expect
      .poll(() => page.getByRole("alert").first().textContent())
      .toBe("Tag cut length can have at most one decimal place.");

    // Blank: the bill and the tag (named since the first test) both show the stand-in name.
    await page.getByRole("textbox", { name: "Shop name", exact: true }).fill("   ");
    await expect(preview(page).getByText("TAVOLINE", { exact: true }).count()).resolves.toBe(2);
    await saveButton(page).click();
    await expect
      .poll(() => page.getByRole("alert").first().textContent())
      .toBe("Enter the shop name.");
    expect(saves()).toBe(0);

    await discardButton(page).click();
    expect(await buttonsDisabled(page)).toEqual([true, true]);
    await expect(length.inputValue()).resolves.toBe("40");
    await page.close();
  });
});
