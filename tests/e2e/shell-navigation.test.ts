// The signed-in shell against the real core through counter-bridge: one administrator and one
// staff member, set up once for the whole file.
import { beforeAll, describe, expect, it } from "vitest";
import { invoke } from "./support/counter-bridge";
import { useBrowserAndBridge } from "./support/fixture";
import { LAYOUTS, screenshot } from "./support/pages";
import {
  backButton,
  choose,
  currentSection,
  navGroups,
  navigation,
  signIn,
} from "./support/shell-steps";
import { standInForMissingCommands } from "./support/stand-in-core";

const ADMIN = { fullName: "Asha Admin", pin: "2468" };
const STAFF = { fullName: "Ravi Staff", pin: "1357" };

const run = useBrowserAndBridge();

beforeAll(async () => {
  const steps: Array<[string, Record<string, unknown>]> = [
    ["counter_setup_admin", { input: ADMIN }],
    ["counter_create_staff", { input: STAFF }],
    ["counter_lock", {}],
  ];
  for (const [command, args] of steps) {
    const reply = await invoke(run.bridge, command, args);
    if (reply.err !== undefined) throw new Error(`${command}: ${reply.err}`);
  }
});

// The core keeps one session for the whole process: each page starts signed out.
async function openSignedIn(role: "admin" | "staff", width = 1280, height = 820) {
  await invoke(run.bridge, "counter_lock");
  const page = await run.browser.newPage(width, height);
  await standInForMissingCommands(page);
  await page.goto(run.bridge.url);
  const who = role === "admin" ? ADMIN : STAFF;
  await signIn(page, role, who.fullName, who.pin);
  return page;
}

describe("the signed-in shell", () => {
  it("offers each role its own sections", async () => {
    const staff = await openSignedIn("staff");
    expect(await navGroups(staff)).toEqual([
      ["Counter", ["New order", "Orders / Pickup", "Print queue"]],
      ["Insights", ["Daily report"]],
      ["Shop", ["Customers", "Expenses", "Inventory", "Machines"]],
    ]);
    await expect(staff.locator("[data-slot=session]").textContent()).resolves.toContain(
      `Staff· ${STAFF.fullName}`,
    );
    await staff.getByRole("button", { name: "Lock" }).click();

    const admin = staff;
    await signIn(admin, "admin", ADMIN.fullName, ADMIN.pin);
    const groups = await navGroups(admin);
    expect(groups.map(([name]) => name)).toEqual(["Counter", "Insights", "Shop", "Admin"]);
    expect(groups.flatMap(([, buttons]) => buttons)).toHaveLength(13);
    await choose(admin, "Admin");
    await expect(admin.getByRole("tab", { selected: true }).textContent()).resolves.toBe(
      "Rate card",
    );
    await admin.close();
  });

  it("walks back through the pages visited, newest first", async () => {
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

  it("locks to the sign-in card and signs in again on New order", async () => {
    const page = await openSignedIn("admin");
    await choose(page, "Customers");
    await page.getByRole("button", { name: "Lock" }).click();
    await page.getByText("Choose your name and enter your PIN.").waitFor();
    await expect(navigation(page).count()).resolves.toBe(0);
    await signIn(page, "staff", STAFF.fullName, STAFF.pin);
    await expect(currentSection(page)).resolves.toBe("New order");
    await expect(backButton(page).count()).resolves.toBe(0);
    await page.close();
  });

  it("lays out in one column at 960 px and below", async () => {
    for (const layout of LAYOUTS) {
      const page = await openSignedIn("admin", layout.width, layout.height);
      const main = await page.locator("[data-slot=order-entry]").boundingBox();
      const aside = await page.locator("[data-slot=order-summary]").boundingBox();
      const twoColumns = aside!.x >= main!.x + main!.width;
      expect(twoColumns).toBe(layout.width > 960);
      const topBar = await page.getByRole("banner").boundingBox();
      expect(topBar!.height).toBe(60);
      await screenshot(page, `shell-order-${layout.name}`);
      await choose(page, "Admin");
      await page.getByRole("tablist").getByRole("tab", { name: "Printers" }).click();
      await page.getByText("Bill-A5 · Available · system default").waitFor();
      await screenshot(page, `shell-admin-${layout.name}`);
      await page.close();
    }
  });
});
