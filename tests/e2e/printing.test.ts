// The printers tab and the print queue against the real core through counter-bridge, printing to
// a private CUPS server whose queues keep each PDF. The steps build on each other: one data folder
// for the whole file, kept across a restart of the core.
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync, statSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import type { Locator, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./support/browser";
import { invoke, startBridge, type RunningBridge } from "./support/counter-bridge";
import { startCupsServer, type CupsServer } from "./support/cups-server";
import { E2E_PRINTERS } from "./support/fixture";
import { saveOrder, type SavedOrder } from "./support/order-steps";
import { screenshot } from "./support/pages";
import { choose, signIn } from "./support/shell-steps";

const ADMIN = { fullName: "Asha Admin", pin: "2468" };

let cups: CupsServer;
let bridge: RunningBridge;
let browser: OpenBrowser;
const dataDir = mkdtempSync(join(tmpdir(), "counter-printing-"));

beforeAll(async () => {
  cups = await startCupsServer([E2E_PRINTERS.bill, E2E_PRINTERS.tags, E2E_PRINTERS.spareTags], {
    defaultQueue: E2E_PRINTERS.bill,
    stopped: [E2E_PRINTERS.tags],
  });
  bridge = await startBridge({ dataDir, cupsServer: cups.socket });
  browser = await openBrowser();
  for (const [command, args] of [
    ["counter_setup_admin", { input: ADMIN }],
    ["counter_lock", {}],
  ] as const) {
    expect((await invoke(bridge, command, args)).err).toBeUndefined();
  }
});

afterAll(async () => {
  await browser?.close();
  await bridge?.stop();
  await cups?.stop();
  rmSync(dataDir, { recursive: true, force: true });
});

// The bodies of every call of `command` made from the page, parsed.
function sentArguments(page: Page, command: string) {
  const bodies: Array<Record<string, unknown>> = [];
  page.on("request", (request) => {
    if (request.url().endsWith(`/invoke/${command}`)) bodies.push(request.postDataJSON());
  });
  return bodies;
}

async function signedInPage(): Promise<Page> {
  // The core keeps one session for the whole process: each page starts signed out.
  await invoke(bridge, "counter_lock");
  const page = await browser.newPage();
  await page.goto(bridge.url);
  await signIn(page, "admin", ADMIN.fullName, ADMIN.pin);
  return page;
}

async function openPrintersTab(page: Page) {
  await choose(page, "Admin");
  await page.getByRole("tablist").getByRole("tab", { name: "Printers" }).click();
}

function queueRows(page: Page): Locator {
  return page.locator("[data-slot=page] li");
}

// Each queue row as "order · kind | state label".
async function queueSummary(page: Page): Promise<string[]> {
  const rows = await queueRows(page).all();
  return Promise.all(
    rows.map(async (row) => {
      const title = (await row.locator("strong").first().textContent()) ?? "";
      const state = (await row.locator("[data-slot=job-state]").textContent()) ?? "";
      return `${title} | ${state}`;
    }),
  );
}

function rowOf(page: Page, order: SavedOrder, kind: "Canon bill" | "TSC tags"): Locator {
  return queueRows(page).filter({ hasText: `${order.orderNumber} · ${kind}` });
}

async function stateOf(row: Locator) {
  return row.locator("[data-slot=job-state]").textContent();
}

const orders: SavedOrder[] = [];

describe("print screens in the browser", () => {
  it("lets an administrator pick the bill and tag printers among the available ones", async () => {
    const page = await signedInPage();
    await openPrintersTab(page);
    const bill = page.getByLabel("Canon bill printer");
    const tags = page.getByLabel("TSC tag printer");
    // The stopped tag queue is listed as unavailable but never offered.
    await page.getByText(`${E2E_PRINTERS.tags} · Unavailable`).waitFor();
    await expect(
      page.getByText(`${E2E_PRINTERS.bill} · Available · system default`).count(),
    ).resolves.toBe(1);
    for (const list of [bill, tags]) {
      await expect(list.locator("option").allTextContents()).resolves.toEqual([
        "Select a printer",
        E2E_PRINTERS.bill,
        E2E_PRINTERS.spareTags,
      ]);
    }

    const saves = sentArguments(page, "counter_set_printer_profiles");
    await bill.selectOption({ label: E2E_PRINTERS.bill });
    await tags.selectOption({ label: E2E_PRINTERS.spareTags });
    await page.getByRole("button", { name: "Save printers" }).click();
    await page.locator("[data-slot=notice]").getByText("Printer profiles saved.").waitFor();
    expect(saves).toEqual([
      {
        profiles: {
          billPrinterId: E2E_PRINTERS.bill,
          tagPrinterId: E2E_PRINTERS.spareTags,
        },
      },
    ]);
    await screenshot(page, "printers-tab");

    // Chosen again, the tab reads the saved choices back.
    await choose(page, "Print queue");
    await openPrintersTab(page);
    await expect.poll(() => bill.inputValue()).toBe(E2E_PRINTERS.bill);
    await expect.poll(() => tags.inputValue()).toBe(E2E_PRINTERS.spareTags);
    await page.close();
  });

  it("sends a waiting job to its printer, and lists the jobs needing attention first", async () => {
    const page = await signedInPage();
    orders.push(await saveOrder(bridge, { name: "Ravi Patil", phone: "9876543210" }, 2));
    orders.push(await saveOrder(bridge, { name: "Meera Joshi", phone: "9876543211" }, 1));
    const [first, second] = orders;
    await choose(page, "Print queue");
    await rowOf(page, second, "Canon bill").waitFor();
    await expect(stateOf(rowOf(page, first, "Canon bill"))).resolves.toBe("Waiting to print");

    const dispatches = sentArguments(page, "counter_dispatch_print_job");
    const firstBill = rowOf(page, first, "Canon bill");
    await firstBill.getByRole("button", { name: "Resume this job" }).click();
    await firstBill.getByText("Sent to printer").waitFor();
    expect(dispatches).toHaveLength(1);
    expect(existsSync(join(cups.outputs, `${E2E_PRINTERS.bill}.pdf`))).toBe(true);

    // The sent bill goes below every job still waiting; the others keep their order.
    const summary = await queueSummary(page);
    expect(summary.at(-1)).toBe(`${first.orderNumber} · Canon bill | Sent to printer`);
    expect(summary.slice(0, -1).every((row) => !row.endsWith("Sent to printer"))).toBe(true);
    await screenshot(page, "print-queue");
    await page.close();
  });

  it("retries a failed job once however quickly it is pressed", async () => {
    const [first] = orders;
    const page = await signedInPage();
    await choose(page, "Print queue");
    const tagsRow = rowOf(page, first, "TSC tags");
    cups.admin("cupsdisable", [E2E_PRINTERS.spareTags]);
    try {
      await tagsRow.getByRole("button", { name: "Resume this job" }).click();
      await tagsRow.getByText("Failed", { exact: true }).waitFor();
      await expect(tagsRow.locator("p").first().textContent()).resolves.not.toBe("");
    } finally {
      cups.admin("cupsenable", [E2E_PRINTERS.spareTags]);
    }

    const retries = sentArguments(page, "counter_retry_print_job");
    await tagsRow.getByRole("button", { name: "Retry this job" }).dblclick();
    await tagsRow.getByText("Sent to printer").waitFor();
    expect(retries).toEqual([{ jobId: expect.any(String), confirmUncertain: false }]);
    await page.close();
  });

  it("asks for a review and an explicit confirmation before printing an uncertain job again", async () => {
    const [, second] = orders;
    // The core stops while the second order's bill is being sent; at the next start that bill is
    // marked for checking.
    await bridge.stop();
    execFileSync("sqlite3", [
      join(dataDir, "laundry.db"),
      `UPDATE print_jobs SET state='submitting' WHERE order_id='${second.orderId}' AND kind='bill'`,
    ]);
    bridge = await startBridge({ dataDir, cupsServer: cups.socket });

    const page = await signedInPage();
    await choose(page, "Print queue");
    const billRow = rowOf(page, second, "Canon bill");
    await expect(stateOf(billRow)).resolves.toBe("Check the printer");
    await billRow
      .getByText("Application ended during submission; inspect output before retrying.")
      .waitFor();

    const retries = sentArguments(page, "counter_retry_print_job");
    await billRow.getByRole("button", { name: "Review uncertain job" }).click();
    await billRow
      .getByText("Check the printer first; confirm only if you need another copy.")
      .waitFor();
    await screenshot(page, "print-queue-uncertain");
    await billRow.getByRole("button", { name: "Cancel" }).click();
    await expect(billRow.getByRole("alert").count()).resolves.toBe(0);
    expect(retries).toEqual([]);

    await billRow.getByRole("button", { name: "Review uncertain job" }).click();
    await billRow.getByRole("button", { name: "Confirm reprint" }).click();
    await billRow.getByText("Sent to printer").waitFor();
    expect(retries).toEqual([{ jobId: expect.any(String), confirmUncertain: true }]);
    await page.close();
  });

  it("takes a saved order to its print progress, where the bill and tags reach the printers", async () => {
    const catalogue = (await invoke(bridge, "counter_get_catalogue")).ok as {
      garments: Array<{ id: string; nameEn: string }>;
    };
    const shirt = catalogue.garments.find((garment) => garment.id === "g-shirt")?.nameEn ?? "";
    const printed = (queue: string) => {
      const file = join(cups.outputs, `${queue}.pdf`);
      return existsSync(file) ? statSync(file).mtimeMs : 0;
    };
    const before = [printed(E2E_PRINTERS.bill), printed(E2E_PRINTERS.spareTags)];

    const page = await signedInPage();
    await choose(page, "New order");
    await page.getByLabel("Name", { exact: true }).fill("Kavita Rao");
    await page.getByLabel("Mobile number", { exact: true }).fill("9876543212");
    const chip = page.getByRole("button", { name: `Add ${shirt} Dry Clean`, exact: true });
    await chip.click();
    await chip.click();
    const saves = sentArguments(page, "counter_save_order");
    const dispatches = sentArguments(page, "counter_dispatch_print_jobs");
    const save = page.getByLabel("Current order").getByRole("button", { name: "Save & Print" });
    await expect.poll(() => save.isEnabled()).toBe(true);
    await save.click();

    // The progress page opens at once; the jobs move on as the dispatch answers.
    await page.getByRole("button", { name: "← Order" }).waitFor();
    await page.getByRole("heading", { name: /· Print progress$/ }).waitFor();
    const states = page.locator("[data-slot=page] li [data-slot=job-state]");
    await expect
      .poll(() => states.allTextContents(), { timeout: 30_000 })
      .toEqual(["Sent to printer", "Sent to printer"]);
    const heading = (await page.getByRole("heading", { name: /· Print progress$/ }).textContent())!;
    const orderNumber = heading.replace(" · Print progress", "");
    await page
      .getByText(`Order ${orderNumber} saved. Current bill and tag queue states are shown below.`)
      .waitFor();
    expect(saves).toHaveLength(1);
    expect(dispatches).toEqual([{ orderId: expect.any(String) }]);
    // The queues write their files once the print system has run the jobs.
    await expect.poll(() => printed(E2E_PRINTERS.bill) > before[0]).toBe(true);
    await expect.poll(() => printed(E2E_PRINTERS.spareTags) > before[1]).toBe(true);
    await screenshot(page, "print-progress");
    await page.close();
  });
});
