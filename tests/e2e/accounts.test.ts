// First run, sign-in and the Staff tab against the real core through counter-bridge. The steps
// build on each other: one fresh data folder for the whole file.
import type { Page } from "playwright-core";
import { describe, expect, it } from "vitest";
import { invoke } from "./support/counter-bridge";
import { useBrowserAndBridge } from "./support/fixture";
import { screenshot } from "./support/pages";
import { choose, signIn } from "./support/shell-steps";
import { standInForMissingCommands } from "./support/stand-in-core";

const run = useBrowserAndBridge();

function countCalls(page: Page, command: string) {
  let calls = 0;
  page.on("request", (request) => {
    if (request.url().endsWith(`/invoke/${command}`)) calls += 1;
  });
  return () => calls;
}

async function openPage(): Promise<Page> {
  const page = await run.browser.newPage();
  await standInForMissingCommands(page);
  await page.goto(run.bridge.url);
  return page;
}

function card(page: Page) {
  return page.locator("[data-slot=centred-card]");
}

function alertText(page: Page) {
  return card(page).getByRole("alert").textContent();
}

async function choices(page: Page): Promise<string[]> {
  return card(page).getByLabel("Name").locator("option").allTextContents();
}

async function openStaffTab(page: Page) {
  await choose(page, "Admin");
  await page.getByRole("tablist").getByRole("tab", { name: "Staff" }).click();
}

function staffRow(page: Page, name: string) {
  return page.locator("[data-slot=staff-row]", { hasText: name });
}

describe("accounts in the browser", () => {
  it("sets up the first administrator once", async () => {
    const page = await openPage();
    await page.getByText("Set up Tavoline", { exact: true }).waitFor();
    const setups = countCalls(page, "counter_setup_admin");
    const form = card(page);
    await form.getByLabel("Admin name").fill("  Asha Admin ");
    await form.getByLabel("PIN", { exact: true }).fill("2468");
    await form.getByLabel("Confirm PIN").fill("2469");
    await form.getByRole("button", { name: "Create admin account" }).click();
    await expect.poll(() => alertText(page)).toBe("PINs do not match.");
    expect(setups()).toBe(0);

    // What the core refuses replaces the local message.
    await form.getByLabel("PIN", { exact: true }).fill("24");
    await form.getByLabel("Confirm PIN").fill("24");
    await form.getByRole("button", { name: "Create admin account" }).click();
    await expect.poll(() => alertText(page)).toBe("PIN must contain 4 to 8 digits.");
    expect(setups()).toBe(1);
    await screenshot(page, "accounts-first-run");
    await page.close();

    // A page opened meanwhile still offers setup; the core refuses a second administrator.
    const second = await openPage();
    await card(second).getByLabel("Admin name").fill(" Asha Admin  ");
    await card(second).getByLabel("PIN", { exact: true }).fill("2468");
    await card(second).getByLabel("Confirm PIN").fill("2468");
    await card(second).getByRole("button", { name: "Create admin account" }).click();
    await second.getByRole("banner").waitFor();
    await expect(second.locator("[data-slot=session]").textContent()).resolves.toContain(
      "Admin· Asha Admin",
    );
    const again = await invoke(run.bridge, "counter_setup_admin", {
      input: { fullName: "Other", pin: "1111" },
    });
    expect(again.err).toBe("The local administrator is already configured.");
    await second.getByRole("button", { name: "Lock" }).click();
    await second.close();
  });

  it("signs in with the staff and admin toggle", async () => {
    const page = await openPage();
    await page.getByText("Choose your name and enter your PIN.").waitFor();
    expect(await choices(page)).toEqual(["Choose staff member"]);
    const submit = card(page).getByRole("button", { name: "Sign in" });
    await expect(submit.isDisabled()).resolves.toBe(true);

    await card(page).getByLabel("PIN").fill("1111");
    await card(page).getByRole("button", { name: "Admin" }).click();
    expect(await choices(page)).toEqual(["Choose administrator", "Asha Admin"]);
    await card(page).getByLabel("Name").selectOption({ label: "Asha Admin" });
    await submit.click();
    await expect.poll(() => alertText(page)).toBe("Incorrect name or PIN.");
    // The choice and the PIN stay for another try.
    await expect(card(page).getByLabel("PIN").inputValue()).resolves.toBe("1111");
    await expect(
      card(page).getByLabel("Name").locator("option:checked").textContent(),
    ).resolves.toBe("Asha Admin");
    await screenshot(page, "accounts-sign-in-wrong-pin");

    // Switching the toggle empties the choice and keeps the PIN.
    await card(page).getByRole("button", { name: "Staff login" }).click();
    await expect(card(page).getByLabel("Name").inputValue()).resolves.toBe("");
    await expect(card(page).getByLabel("PIN").inputValue()).resolves.toBe("1111");

    await signIn(page, "admin", "Asha Admin", "2468");
    await page.getByRole("button", { name: "Lock" }).click();
    await page.close();
  });

  it("creates, switches off and gives a new PIN to a staff member", async () => {
    const page = await openPage();
    await signIn(page, "admin", "Asha Admin", "2468");
    await openStaffTab(page);
    const form = page.locator("[data-slot=add-staff]");
    const creations = countCalls(page, "counter_create_staff");

    // A blank PIN is stopped by the browser; letters reach the core.
    await form.getByLabel("Name").fill("Ravi");
    await form.getByRole("button", { name: "Create staff" }).click();
    await form.getByLabel("Initial PIN").fill("12ab");
    await form.getByRole("button", { name: "Create staff" }).click();
    await expect
      .poll(() => page.locator("[data-slot=error]").textContent())
      .toBe("PIN must contain 4 to 8 digits.");
    expect(creations()).toBe(1);
    await expect(form.getByLabel("Name").inputValue()).resolves.toBe("Ravi");
    await expect(form.getByLabel("Initial PIN").inputValue()).resolves.toBe("12ab");

    await form.getByLabel("Initial PIN").fill("1357");
    await form.getByRole("button", { name: "Create staff" }).click();
    await expect
      .poll(() => page.locator("[data-slot=notice]").textContent())
      .toBe("Staff account created.");
    await expect(form.getByLabel("Name").inputValue()).resolves.toBe("");
    await expect(form.getByLabel("Initial PIN").inputValue()).resolves.toBe("");
    const rows = page.locator("[data-slot=staff-list] [data-slot=staff-row]");
    // The list is read again after the notice; on a busy machine that answer can come later.
    await expect.poll(() => rows.allTextContents()).toEqual(["RaviActiveDeactivateReset PIN"]);

    // Reset PIN stays off until something is typed in that row.
    const ravi = staffRow(page, "Ravi");
    const reset = ravi.getByRole("button", { name: "Reset PIN" });
    await expect(reset.isDisabled()).resolves.toBe(true);
    await ravi.getByLabel("New PIN for Ravi").fill("8642");
    await reset.click();
    await expect
      .poll(() => page.locator("[data-slot=notice]").textContent())
      .toBe("New PIN saved for Ravi.");
    await expect(ravi.getByLabel("New PIN for Ravi").inputValue()).resolves.toBe("");

    await ravi.getByRole("button", { name: "Deactivate" }).click();
    await expect
      .poll(() => page.locator("[data-slot=notice]").textContent())
      .toBe("Ravi can no longer sign in.");
    await ravi.getByRole("button", { name: "Activate" }).waitFor();
    await expect.poll(() => ravi.textContent()).toContain("Inactive");
    await screenshot(page, "accounts-staff-tab");

    // Switched off, Ravi is not offered at sign-in; switched on again, the new PIN works.
    await page.getByRole("button", { name: "Lock" }).click();
    await page.getByText("Choose your name and enter your PIN.").waitFor();
    await expect.poll(() => choices(page)).toEqual(["Choose staff member"]);
    await signIn(page, "admin", "Asha Admin", "2468");
    await openStaffTab(page);
    await staffRow(page, "Ravi").getByRole("button", { name: "Activate" }).click();
    await expect
      .poll(() => page.locator("[data-slot=notice]").textContent())
      .toBe("Ravi can sign in again.");
    await page.getByRole("button", { name: "Lock" }).click();
    await page.getByText("Choose your name and enter your PIN.").waitFor();
    await signIn(page, "staff", "Ravi", "8642");
    await expect(page.locator("[data-slot=session]").textContent()).resolves.toContain(
      "Staff· Ravi",
    );
    await page.getByRole("button", { name: "Lock" }).click();
    await page.close();
  });
});
