// The Daily report on a generated year of one busy shop, through counter-bridge with the core's
// clock standing on the history's last shop day: more bills than the page draws, and the CSV file
// written where the save dialog's queued answer says.
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { queueDialogAnswer } from "./support/counter-bridge";
import { errorLine, noticeLine, openSection } from "./support/office-steps";
import { screenshot } from "./support/pages";
import { HISTORY_STAFF, HISTORY_TODAY, useBrowserAndHistoryBridge } from "./support/shop-history";

const run = useBrowserAndHistoryBridge();
const saves = mkdtempSync(join(tmpdir(), "daily-report-"));
afterAll(() => rmSync(saves, { recursive: true, force: true }));

const HEADER =
  "\uFEFFShop date,Bill number,Billed today,Cash received,UPI received,Other received,Refunds,Net received\r\n";

describe("the daily report", () => {
  it("draws the first 200 bills with the note, and saves every bill as CSV", async () => {
    const page = await openSection(run, "staff", "Daily report", HISTORY_STAFF);
    await page.getByText(`Shop date: ${HISTORY_TODAY}`).waitFor();
    const note = page.getByText(
      /^Showing the first 200 of \d+ bills\. Export CSV saves every bill\.$/,
    );
    const bills = Number(/of (\d+) bills/.exec((await note.textContent())!)![1]);
    expect(bills).toBeGreaterThan(200);
    expect(await page.locator("tbody tr").count()).toBe(200);
    expect(await page.locator("tfoot th").allTextContents()).toEqual([HISTORY_TODAY, "TOTAL"]);
    await screenshot(page, "insights-daily-report");

    // Cancelled: nothing is written and nothing is said.
    const cancelled = page.waitForResponse((response) =>
      response.url().endsWith("/invoke/counter_export_daily_report_csv"),
    );
    await page.getByRole("button", { name: "Export CSV" }).click();
    expect(await (await cancelled).json()).toEqual({ ok: null });
    await expect
      .poll(() => page.getByRole("button", { name: "Export CSV" }).isEnabled())
      .toBe(true);
    expect(await noticeLine(page).count()).toBe(0);

    const path = join(saves, "daily.csv");
    await queueDialogAnswer(run.bridge, path);
    await page.getByRole("button", { name: "Export CSV" }).click();
    await expect.poll(() => noticeLine(page).textContent()).toBe(`Saved ${path}.`);
    expect(await errorLine(page).count()).toBe(0);
    const text = readFileSync(path, "utf8");
    expect(text.startsWith(HEADER)).toBe(true);
    const lines = text.split("\r\n");
    // Header, every bill, the TOTAL line and the empty text after the last line end.
    expect(lines.length).toBe(bills + 3);
    expect(lines[bills + 1].startsWith(`${HISTORY_TODAY},TOTAL,`)).toBe(true);
    await page.close();
  });
});
