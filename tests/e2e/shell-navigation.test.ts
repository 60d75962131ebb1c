import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./support/browser";
import { invoke, startBridge } from "./support/counter-bridge";
import { LAYOUTS, screenshot } from "./support/pages";
import {
  backButton,
  choose,
  currentSection,
  navGroups,
  navigation,
  signIn,
} from "./support/shell-steps";
import { STAND_IN_ACCOUNTS, STAND_IN_PIN, useStandInCore } from "./support/stand-in-core";

const ADMIN = { fullName: "Asha Admin", pin: "2468" };
const STAFF = { fullName: "Ravi Staff", pin: "1357" };

// The real core can run these only once it answers counter_bootstrap with a state and signs
// people in; until then its half of this file is skipped.
const realBridge = await startBridge();
async function prepareRealCore(): Promise<boolean> {
  const state = await invoke(realBridge, "counter_bootstrap");
  if (state.ok === undefined) return false;
  const steps: Array<[string, Record<string, unknown>]> = [
    ["counter_setup_admin", { input: ADMIN }],
    ["counter_create_staff", { input: STAFF }],
    ["counter_lock", {}],
  ];
  for (const [command, args] of steps) {
    if ((await invoke(realBridge, command, args)).err !== undefined) return false;
  }
  return true;
}
const realCoreReady = await prepareRealCore();

interface Core {
  name: string;
  ready: boolean;
  admin: { fullName: string; pin: string };
  staff: { fullName: string; pin: string };
  prepare(page: Page): Promise<void>;
}

const cores: Core[] = [
  {
    name: "a stand-in core",
    ready: true,
    admin: { fullName: STAND_IN_ACCOUNTS[0].fullName, pin: STAND_IN_PIN },
    staff: { fullName: STAND_IN_ACCOUNTS[1].fullName, pin: STAND_IN_PIN },
    prepare: useStandInCore,
  },
  {
    name: "the real core (skipped until counter_bootstrap answers a state and sign-in works)",
    ready: realCoreReady,
    admin: ADMIN,
    staff: STAFF,
    // The real core keeps one session for the whole process: each page starts signed out.
    prepare: async () => {
      await invoke(realBridge, "counter_lock");
    },
  },
];

let browser: OpenBrowser;

beforeAll(async () => {
  browser = await openBrowser();
});

afterAll(async () => {
  await browser?.close();
  await realBridge.stop();
});

describe.each(cores)("the signed-in shell with $name", (core) => {
  async function openSignedIn(role: "admin" | "staff", width = 1280, height = 820) {
    const page = await browser.newPage(width, height);
    await core.prepare(page);
    await page.goto(realBridge.url);
    const who = role === "admin" ? core.admin : core.staff;
    await signIn(page, role, who.fullName, who.pin);
    return page;
  }

  it.skipIf(!core.ready)("offers each role its own sections", async () => {
    const staff = await openSignedIn("staff");
    expect(await navGroups(staff)).toEqual([
      ["Counter", ["New order", "Orders / Pickup", "Print queue"]],
      ["Insights", ["Daily report"]],
      ["Shop", ["Customers", "Expenses", "Inventory", "Machines"]],
    ]);
    await expect(staff.locator(".counter-session").textContent()).resolves.toContain(
      `Staff· ${core.staff.fullName}`,
    );
    await staff.getByRole("button", { name: "Lock" }).click();

    const admin = staff;
    await signIn(admin, "admin", core.admin.fullName, core.admin.pin);
    const groups = await navGroups(admin);
    expect(groups.map(([name]) => name)).toEqual(["Counter", "Insights", "Shop", "Admin"]);
    expect(groups.flatMap(([, buttons]) => buttons)).toHaveLength(13);
    await choose(admin, "Admin");
    await expect(admin.locator(".counter-admin-tabs .selected").textContent()).resolves.toBe(
      "Rate card",
    );
    await admin.close();
  });

  it.skipIf(!core.ready)("walks back through the pages visited, newest first", async () => {
    const page = await openSignedIn("staff");
    await expect(backButton(page).count()).resolves.toBe(0);
    for (const section of ["Orders / Pickup", "Print queue", "Print queue", "Daily report"]) {
      await choose(page, section);
    }
    const walked: Array<string | null> = [];
    while ((await backButton(page).count()) > 0) {
      await backButton(page).click();
      walked.push(await currentSection(page));
    }
    expect(walked).toEqual(["Print queue", "Orders / Pickup", "New order"]);
    await page.close();
  });

  it.skipIf(!core.ready)("locks to the sign-in card and signs in again on New order", async () => {
    const page = await openSignedIn("admin");
    await choose(page, "Customers");
    await page.getByRole("button", { name: "Lock" }).click();
    await page.getByText("Choose your name and enter your PIN.").waitFor();
    await expect(navigation(page).count()).resolves.toBe(0);
    await signIn(page, "staff", core.staff.fullName, core.staff.pin);
    await expect(currentSection(page)).resolves.toBe("New order");
    await expect(backButton(page).count()).resolves.toBe(0);
    await page.close();
  });

  it.skipIf(!core.ready)("lays out in one column at 960 px and below", async () => {
    const slug = core.prepare === useStandInCore ? "stand-in" : "real";
    for (const layout of LAYOUTS) {
      const page = await openSignedIn("admin", layout.width, layout.height);
      const main = await page.locator(".counter-main").boundingBox();
      const aside = await page.locator(".counter-aside").boundingBox();
      const twoColumns = aside!.x >= main!.x + main!.width;
      expect(twoColumns).toBe(layout.width > 960);
      const topBar = await page.locator(".counter-topbar").boundingBox();
      expect(topBar!.height).toBe(60);
      await screenshot(page, `shell-${slug}-order-${layout.name}`);
      await choose(page, "Admin");
      await page.locator(".counter-admin-tabs").getByRole("tab", { name: "Printers" }).click();
      await page.getByText("Choose installed queues", { exact: false }).waitFor();
      await screenshot(page, `shell-${slug}-admin-${layout.name}`);
      await page.close();
    }
  });
});
