// The Backups tab and the staged-restore banner against the real core through counter-bridge. The
// steps build on each other on one data folder; staging a restore blocks every later write, so it
// comes last.
import { existsSync, mkdtempSync, readdirSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import type { Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { invoke, queueDialogAnswer } from "./support/counter-bridge";
import { useBrowserAndBridge } from "./support/fixture";
import { holdCommand, screenshot } from "./support/pages";
import { choose, signIn } from "./support/shell-steps";

type BackupStatus = { folder: string; lastBackupAt: string | null };

const run = useBrowserAndBridge();
const ADMIN = { fullName: "Asha Admin", pin: "2468" };
const HOUR = 3_600_000;
const STAGED_TEXT = "Restore staged. Close and reopen the app to apply it.";

let backupsFolder = "";
const removeAfterwards: string[] = [];

async function ok(command: string, args: Record<string, unknown> = {}) {
  const reply = await invoke(run.bridge, command, args);
  expect(reply.err).toBeUndefined();
  return reply.ok;
}

beforeAll(async () => {
  await ok("counter_setup_admin", { input: ADMIN });
  await ok("counter_create_customer", {
    input: { name: "Ravi Kumar", phone: "9876543210", customerType: "regular" },
  });
  // The start-up backup runs on its own thread; wait until it is recorded.
  for (let tries = 0; ; tries += 1) {
    const status = (await ok("counter_backup_settings")) as BackupStatus;
    backupsFolder = status.folder;
    if (status.lastBackupAt !== null) break;
    if (tries === 200) throw new Error("The start-up backup was not recorded.");
    await new Promise((done) => setTimeout(done, 100));
  }
  await ok("counter_lock");
});

afterAll(() => {
  for (const folder of removeAfterwards) rmSync(folder, { recursive: true, force: true });
});

// A writable folder on another file system than the data folder (made under the system's
// temporary folder), or null where there is none. Chosen while the tests are collected.
function folderOnAnotherDrive(): string | null {
  const dataDevice = statSync(tmpdir()).dev;
  for (const candidate of [process.env.E2E_OTHER_DRIVE, "/dev/shm"]) {
    if (!candidate || !existsSync(candidate) || statSync(candidate).dev === dataDevice) continue;
    try {
      const folder = mkdtempSync(join(candidate, "backup-mirror-"));
      removeAfterwards.push(folder);
      return folder;
    } catch {
      // Not writable here: try the next one.
    }
  }
  return null;
}

const backupFiles = () =>
  readdirSync(backupsFolder).filter((name) => /^laundry-.*\.db$/.test(name));
const noticeLine = (page: Page) => page.locator("[data-slot=notice]");
const errorLine = (page: Page) => page.locator("[data-slot=error]");
const tab = (page: Page) => page.locator("[data-slot=backups]");
const mirrorField = (page: Page) => page.getByLabel("Second backup folder (optional)");
const button = (page: Page, name: string) => page.getByRole("button", { name, exact: true });
// The line about the copy to the second folder, shown only while one is saved.
const mirrorLines = (page: Page) =>
  tab(page)
    .getByText(/second folder/)
    .count();
const banner = (page: Page) => page.locator("[data-slot=restore-banner]");

// Resolves once the host has answered the page's next dialog of this kind ("open" or "message").
function dialogAnswered(page: Page, kind: string) {
  return page.waitForResponse((response) =>
    response.url().endsWith(`/invoke/${encodeURIComponent(`dialog:${kind}`)}`),
  );
}

function countCalls(page: Page, command: string) {
  let calls = 0;
  page.on("request", (request) => {
    if (request.url().endsWith(`/invoke/${command}`)) calls += 1;
  });
  return () => calls;
}

// A fresh page signed in as the administrator on the Backups tab; `clockAhead` moves the browser's
// clock so that the last backup looks that much older.
async function openBackups(clockAhead = 0): Promise<Page> {
  await invoke(run.bridge, "counter_lock");
  const page = await run.browser.newPage();
  if (clockAhead) await page.clock.setFixedTime(Date.now() + clockAhead);
  await page.goto(run.bridge.url);
  await signIn(page, "admin", ADMIN.fullName, ADMIN.pin);
  await choose(page, "Admin");
  await page.getByRole("tablist").getByRole("tab", { name: "Backups" }).click();
  await tab(page).getByText("Backups on this computer:").waitFor();
  return page;
}

describe("the Backups tab", () => {
  it("shows where the backups are and whether the last one is fresh", async () => {
    const fresh = await openBackups(23 * HOUR);
    await expect(tab(fresh).locator("code").textContent()).resolves.toBe(backupsFolder);
    const freshLine = tab(fresh).getByText(/^Last backup: /);
    await expect(freshLine.textContent()).resolves.not.toContain("more than a day ago");
    await expect(freshLine.getAttribute("role")).resolves.toBeNull();
    await expect(mirrorField(fresh).getAttribute("placeholder")).resolves.toBe(
      "/media/usb/Backups",
    );
    await screenshot(fresh, "backups-tab");
    await fresh.close();

    const stale = await openBackups(25 * HOUR);
    const staleLine = tab(stale).getByRole("alert");
    await expect(staleLine.textContent()).resolves.toMatch(
      /^Last backup: .+ — more than a day ago\. Press "Back up now" and check for errors\.$/,
    );
    await stale.close();
  });

  it("backs up now, keeping the buttons disabled while it runs", async () => {
    const page = await openBackups();
    const before = backupFiles().length;
    // Typed and not saved: the stored folder (none) replaces it once the backup returns.
    await mirrorField(page).fill("/somewhere/unsaved");
    const held = await holdCommand(page, "counter_backup_now");
    await button(page, "Back up now").click();
    await expect.poll(() => held.count()).toBe(1);
    for (const name of ["Back up now", "Save second backup folder", "Restore from backup…"]) {
      await expect(button(page, name).isDisabled()).resolves.toBe(true);
    }
    await expect(mirrorField(page).isEditable()).resolves.toBe(true);
    await held.release();
    await expect.poll(() => noticeLine(page).textContent()).toBe("Backup saved.");
    expect(backupFiles().length).toBe(before + 1);
    await expect(mirrorField(page).inputValue()).resolves.toBe("");
    await expect(button(page, "Back up now").isEnabled()).resolves.toBe(true);
    await page.close();
  });

  it("refuses a second folder on the data folder's drive and keeps the typed text", async () => {
    const sameDrive = mkdtempSync(join(tmpdir(), "backup-mirror-"));
    removeAfterwards.push(sameDrive);
    expect(statSync(sameDrive).dev).toBe(statSync(run.bridge.dataDir).dev);
    const page = await openBackups();
    await mirrorField(page).fill(sameDrive);
    await button(page, "Save second backup folder").click();
    await expect
      .poll(() => errorLine(page).first().textContent())
      .toBe(
        "Choose a different drive from the one that holds the app's data (for example a USB " +
          "stick), so one failed disk cannot take both copies.",
      );
    await expect(mirrorField(page).inputValue()).resolves.toBe(sameDrive);
    await expect(mirrorLines(page)).resolves.toBe(0);
    await page.close();
  });

  const otherDrive = folderOnAnotherDrive();
  it.skipIf(otherDrive === null)(
    "saves a second folder on another drive, copies the next backup there and clears it",
    async () => {
      const folder = otherDrive!;
      const page = await openBackups();
      await mirrorField(page).fill(`  ${folder} `);
      await button(page, "Save second backup folder").click();
      await expect
        .poll(() => noticeLine(page).textContent())
        .toBe("Second backup folder saved. It receives every new backup.");
      await expect(mirrorField(page).inputValue()).resolves.toBe(folder);
      await tab(page).getByText("The second folder will receive the next backup.").waitFor();

      await button(page, "Back up now").click();
      await tab(page).getByText("The last backup was copied to the second folder.").waitFor();
      const [subfolder] = readdirSync(folder);
      expect(subfolder).toMatch(/^Tavoline-backups-[0-9a-f]{8}$/);
      expect(readdirSync(join(folder, subfolder)).filter((n) => n.endsWith(".db"))).toHaveLength(1);

      // Only spaces clear it.
      await mirrorField(page).fill("   ");
      await button(page, "Save second backup folder").click();
      await expect.poll(() => noticeLine(page).textContent()).toBe("Second backup folder cleared.");
      await expect(mirrorLines(page)).resolves.toBe(0);
      await page.close();
    },
  );

  it("clears every order and customer only once CLEAR is typed", async () => {
    const page = await openBackups();
    const clearCalls = countCalls(page, "counter_clear_all_orders");
    const panel = page.getByRole("region", { name: "Clear all orders" });
    await panel.getByRole("heading", { name: "Start afresh" }).waitFor();
    await button(page, "Clear all orders…").click();
    const confirm = page.getByRole("group", { name: "Confirm clearing all orders" });
    const field = confirm.getByLabel("Type CLEAR to confirm");
    const remove = button(page, "Remove every order and customer");
    await expect(field.getAttribute("autocomplete")).resolves.toBe("off");
    for (const [typed, enabled] of [
      ["", false],
      ["clear", false],
      ["CLEAR!", false],
      ["  CLEAR  ", true],
    ] as const) {
      await field.fill(typed);
      await expect(remove.isEnabled(), typed).resolves.toBe(enabled);
    }

    // Keeping everything forgets the typed word.
    await button(page, "Keep everything").click();
    await expect(confirm.count()).resolves.toBe(0);
    await button(page, "Clear all orders…").click();
    await expect(field.inputValue()).resolves.toBe("");
    expect(clearCalls()).toBe(0);

    const before = backupFiles().length;
    const reloads = countCalls(page, "counter_backup_settings");
    await field.fill(" CLEAR ");
    await remove.click();
    await expect
      .poll(() => noticeLine(page).textContent())
      .toMatch(
        new RegExp(
          `^Removed 0 orders and 1 customers\\. A backup from just before is saved at ` +
            `${backupsFolder.replace(/[.*+?^${}()|[\]\\]/g, "\\$&")}/laundry-[^/]+\\.db\\.$`,
        ),
      );
    await expect(confirm.count()).resolves.toBe(0);
    expect(backupFiles().length).toBe(before + 1);
    await expect.poll(() => reloads()).toBe(1);
    expect(await ok("counter_list_customers", { search: "", offset: 0, limit: 50 })).toEqual([]);
    await page.close();
  });

  it("stages a restore only when a file is chosen and confirmed, and the banner stays", async () => {
    const page = await openBackups();
    const restores = countCalls(page, "counter_restore_backup");
    const restoreButton = button(page, "Restore from backup…");

    // Cancelled chooser, then a declined confirmation: nothing happens and nothing is said.
    let answered = dialogAnswered(page, "open");
    await restoreButton.click();
    await answered;
    await expect.poll(() => restoreButton.isEnabled()).toBe(true);
    const source = join(backupsFolder, backupFiles()[0]);
    await queueDialogAnswer(run.bridge, source);
    await queueDialogAnswer(run.bridge, false);
    answered = dialogAnswered(page, "message");
    await restoreButton.click();
    await answered;
    await expect.poll(() => restoreButton.isEnabled()).toBe(true);
    expect(restores()).toBe(0);
    await expect(noticeLine(page).count()).resolves.toBe(0);
    await expect(errorLine(page).count()).resolves.toBe(0);
    await expect(banner(page).count()).resolves.toBe(0);

    await queueDialogAnswer(run.bridge, source);
    await queueDialogAnswer(run.bridge, true);
    await restoreButton.click();
    await expect.poll(() => noticeLine(page).textContent()).toBe(STAGED_TEXT);
    await expect(banner(page).getAttribute("role")).resolves.toBe("alert");
    expect(existsSync(join(dirname(backupsFolder), "laundry.restore.pending.db"))).toBe(true);
    await screenshot(page, "backups-restore-staged");

    // The interface lets the change through; the core refuses it.
    await mirrorField(page).fill("   ");
    await button(page, "Save second backup folder").click();
    await expect
      .poll(() => errorLine(page).first().textContent())
      .toBe("A restore is staged. Close and reopen the app before writing.");

    // Locked, the sign-in screen shows it. Signing in resets the account's wrong-PIN count, a
    // write, so it too waits for the restart.
    await page.getByRole("button", { name: "Lock" }).click();
    await page.locator("[data-slot=centred-card]").waitFor();
    const card = page.locator("[data-slot=centred-card]");
    await card.getByRole("button", { name: "Admin" }).click();
    await card.getByLabel("Name").selectOption({ label: ADMIN.fullName });
    await card.getByLabel("PIN").fill(ADMIN.pin);
    await card.getByRole("button", { name: "Sign in" }).click();
    await expect
      .poll(() => card.getByRole("alert").textContent())
      .toBe("A restore is staged. Close and reopen the app before writing.");
    await expect(page.locator("main [data-slot=restore-banner]").count()).resolves.toBe(1);
    await page.close();

    // A page opened afresh learns of it from the core.
    const later = await run.browser.newPage();
    await later.goto(run.bridge.url);
    await later.locator("main [data-slot=restore-banner]").waitFor();
    await later.close();
  });
});
