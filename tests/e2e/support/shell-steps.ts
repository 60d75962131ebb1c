// What a person does in the signed-in shell, shared by the tests against either core.
import type { Page } from "playwright-core";

export async function signIn(page: Page, role: "admin" | "staff", fullName: string, pin: string) {
  const card = page.locator("[data-slot=centred-card]");
  await card.getByRole("button", { name: role === "admin" ? "Admin" : "Staff login" }).click();
  await card.getByLabel("Name").selectOption({ label: fullName });
  await card.getByLabel("PIN").fill(pin);
  await card.getByRole("button", { name: "Sign in" }).click();
  await page.getByRole("banner").waitFor();
}

export function navigation(page: Page) {
  return page.getByRole("navigation", { name: "Workspace sections" });
}

export async function navGroups(page: Page): Promise<Array<[string, string[]]>> {
  const groups = navigation(page).getByRole("group");
  const result: Array<[string, string[]]> = [];
  for (const group of await groups.all()) {
    const name = (await group.getAttribute("aria-label")) ?? "";
    const buttons = await group.getByRole("button").allTextContents();
    result.push([name, buttons]);
  }
  return result;
}

export async function choose(page: Page, section: string) {
  await navigation(page).getByRole("button", { name: section, exact: true }).click();
}

export async function currentSection(page: Page) {
  return navigation(page).locator('[aria-current="page"]').textContent();
}

export function backButton(page: Page) {
  return page.getByRole("banner").getByRole("button", { name: "Back" });
}
