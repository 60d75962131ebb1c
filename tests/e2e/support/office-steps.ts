// What the back-office browser tests share: an administrator and a staff member on a fresh core,
// opening a section as either, and reading what the page sent and shows.
import type { Page } from "playwright-core";
import { expect } from "vitest";
import { invoke, type RunningBridge } from "./counter-bridge";
import type { OpenBrowser } from "./browser";
import { choose, signIn } from "./shell-steps";

export const ADMIN = { fullName: "Asha Admin", pin: "2468" };
export const STAFF = { fullName: "Sunil Staff", pin: "1357" };

export async function addAdminAndStaff(bridge: RunningBridge) {
  for (const [command, args] of [
    ["counter_setup_admin", { input: ADMIN }],
    ["counter_create_staff", { input: STAFF }],
    ["counter_lock", {}],
  ] as const) {
    expect((await invoke(bridge, command, args)).err).toBeUndefined();
  }
}

// who: the account to sign in as, when not the one this file adds for the role.
export async function openSection(
  run: { browser: OpenBrowser; bridge: RunningBridge },
  role: "admin" | "staff",
  section: string,
  who: { fullName: string; pin: string } = role === "admin" ? ADMIN : STAFF,
): Promise<Page> {
  // The core keeps one session for the whole process: each page starts signed out.
  await invoke(run.bridge, "counter_lock");
  const page = await run.browser.newPage();
  await page.goto(run.bridge.url);
  await signIn(page, role, who.fullName, who.pin);
  await choose(page, section);
  return page;
}

// The argument objects the page sends for one command from now on, as the core receives them.
export function sentArgs(page: Page, command: string): unknown[] {
  const sent: unknown[] = [];
  page.on("request", (request) => {
    if (request.url().endsWith(`/invoke/${command}`)) sent.push(request.postDataJSON());
  });
  return sent;
}

export const errorLine = (page: Page) => page.locator("[data-slot=error]");
export const noticeLine = (page: Page) => page.getByRole("status");
export const row = (page: Page, text: string) => page.getByRole("row").filter({ hasText: text });
export const statCard = (page: Page, label: string) =>
  page.locator("[data-stat]").filter({ hasText: label });
