// The counter's actions timed in Chromium on a copy of a generated shop: each figure runs from
// the user's input (for a debounced input, from the moment its debounce sends the command) to the
// first paint after the interface drew the reply. Run through bench/browser-bench; it prints a
// Markdown table of p50, p95 and the goal per action.
//
// What "drawn" means is taken from the interface itself: an action is done when every command it
// needs has answered, React has committed the render that follows the last answer, and the page's
// own sign of the result is there; the paint is the end of the first animation frame that began
// after that commit.
// React's commits are seen through the hook it offers its developer tools, set up before it loads.
import { execFileSync } from "node:child_process";
import { constants, copyFileSync, mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { cpus, loadavg } from "node:os";
import { join, relative, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";
import { openBrowser } from "../tests/e2e/support/browser";
import { invoke, startBridge, type RunningBridge } from "../tests/e2e/support/counter-bridge";
import { choose, signIn } from "../tests/e2e/support/shell-steps";

const GOAL_MS = 100;
const ADMIN = { fullName: "Staff 0", pin: "2468" };

interface Options {
  build: string;
  data: string;
  runs: number;
}

function options(): Options {
  const found: Record<string, string> = {};
  for (const arg of process.argv.slice(2)) {
    const match = /^--(\w+)=(.*)$/.exec(arg);
    if (!match) throw new Error(`unknown argument ${arg}`);
    found[match[1]] = match[2];
  }
  const build = resolve(found.build ?? "build");
  return {
    build,
    data: resolve(found.data ?? join(build, "bench-data", "shop-5y", "laundry.db")),
    runs: Number(found.runs ?? 20),
  };
}

// The figures are read on other machines: a path is told from the project's folder.
function fromProject(path: string): string {
  return relative(fileURLToPath(new URL("..", import.meta.url)), path);
}

// How an action's start and end are known.
interface Settle {
  // "click": the input event of the click; a command name: when that debounced command was sent
  // after the last keystroke.
  start: "click" | string;
  // Every one must be sent after the start and answered.
  commands: string[];
  // The page's own sign that the result is drawn, one of the probe's `drawn` tests.
  drawn:
    "orderList" | "orderDetail" | "quote" | "printProgress" | "printQueue" | "dashboard" | "orders";
}

const SETTLE_TIMEOUT_MS = 120_000;

// Kept as text: it runs in the page before the interface's own scripts, as written, untouched by
// the TypeScript build. `settle` waits for the action armed last to be drawn and painted.
const PAGE_PROBE = `
(() => {
  const probe = { calls: [], commits: [], clicks: [], inputs: [], armedAt: 0 };
  window.__benchProbe = probe;
  window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    supportsFiber: true,
    isDisabled: false,
    renderers: new Map(),
    inject() { return 1; },
    onScheduleFiberRoot() {},
    onCommitFiberRoot() { probe.commits.push(performance.now()); },
    onPostCommitFiberRoot() {},
    onCommitFiberUnmount() {},
    checkDCE() {},
  };
  const send = window.fetch.bind(window);
  window.fetch = (input, init) => {
    const url = typeof input === "string" ? input : input.url;
    const match = /\\/invoke\\/([^/?]+)/.exec(url);
    if (!match) return send(input, init);
    const call = { command: decodeURIComponent(match[1]), start: performance.now(), end: null };
    probe.calls.push(call);
    const reply = send(input, init);
    const answered = () => { call.end = performance.now(); };
    reply.then(answered, answered);
    return reply;
  };
  document.addEventListener("click", (event) => probe.clicks.push(event.timeStamp), true);
  document.addEventListener("input", (event) => probe.inputs.push(event.timeStamp), true);

  const text = () => document.body.innerText;
  const listDrawn = () => !text().includes("Loading orders…");
  const drawn = {
    orderList: () => listDrawn() && !!document.querySelector('[aria-label="Orders"], [data-slot=empty-state]'),
    orderDetail: () => !!document.querySelector('section[aria-label="Order detail"]'),
    quote: () => !text().includes("Working out the price…"),
    printProgress: () => text().includes("· Print progress"),
    printQueue: () => text().includes("Saved print queue"),
    dashboard: () => text().includes("Figures for today"),
    orders: () => listDrawn() && !!document.querySelector("[data-slot=count]"),
  };
  const startOf = (awaited) => {
    if (awaited.start === "click") return probe.clicks.find((at) => at >= probe.armedAt) ?? null;
    const typed = probe.inputs.filter((at) => at >= probe.armedAt);
    const last = typed.length > 0 ? typed[typed.length - 1] : probe.armedAt;
    const call = probe.calls.find((c) => c.command === awaited.start && c.start >= last);
    return call ? call.start : null;
  };
  // The next frame: when its drawing began (a commit before it is in its paint) and its end, as
  // its paint comes before this timer runs.
  const frame = () => new Promise((done) => requestAnimationFrame(() => {
    const began = performance.now();
    setTimeout(() => done({ began, ended: performance.now() }), 0);
  }));
  probe.arm = () => { probe.armedAt = performance.now(); };
  probe.settle = async (awaited, timeout) => {
    const limit = performance.now() + timeout;
    let last = null;
    for (;;) {
      const start = startOf(awaited);
      if (start !== null) {
        const answers = awaited.commands.map((command) => {
          const call = probe.calls.find((c) => c.command === command && c.start >= start);
          return call ? call.end : null;
        });
        if (answers.every((end) => end !== null)) {
          const lastAnswer = Math.max(start, ...answers);
          const drawnAt = probe.commits.filter((at) => at >= lastAnswer).pop();
          if (drawnAt !== undefined && drawn[awaited.drawn]()) {
            // Painted by the frame just ended when React committed before it began; else by
            // the next one.
            const painted = last !== null && drawnAt < last.began ? last : await frame();
            return { start, replied: lastAnswer, end: painted.ended };
          }
        }
      }
      if (performance.now() > limit) return { start, replied: null, end: null };
      last = await frame();
    }
  };
})();
`;

interface PageProbe {
  arm(): void;
  settle(
    awaited: Settle,
    timeout: number,
  ): Promise<{ start: number | null; replied: number | null; end: number | null }>;
}

// The times in ms from the armed action's start to its last reply and to its paint.
async function settle(page: Page, awaited: Settle): Promise<Timing> {
  const timing = await page.evaluate(
    ([awaited, timeout]) =>
      (window as unknown as { __benchProbe: PageProbe }).__benchProbe.settle(awaited, timeout),
    [awaited, SETTLE_TIMEOUT_MS] as const,
  );
  if (timing.start === null || timing.end === null) {
    throw new Error(`no end seen within ${SETTLE_TIMEOUT_MS} ms for ${JSON.stringify(awaited)}`);
  }
  return { replied: timing.replied! - timing.start, painted: timing.end - timing.start };
}

// Marks the moment after which the next action's inputs and commands count.
async function arm(page: Page) {
  await page.evaluate(() => (window as unknown as { __benchProbe: PageProbe }).__benchProbe.arm());
}

interface Timing {
  replied: number;
  painted: number;
}

type Samples = Map<string, Timing[]>;

function record(samples: Samples, action: string, timing: Timing) {
  samples.set(action, [...(samples.get(action) ?? []), timing]);
}

// Nearest rank, as the other benchmark tables give it.
function percentile(values: number[], p: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

interface OrderRow {
  orderNumber: string;
  customerName: string;
  customerPhone: string;
}

// Texts a person would type: bill numbers, phones and first names of orders spread over the file.
async function searchTexts(bridge: RunningBridge, runs: number): Promise<string[]> {
  const texts: string[] = [];
  for (let i = 0; texts.length < runs; i++) {
    const reply = await invoke(bridge, "counter_search_orders", {
      query: "",
      offset: i * 997,
      limit: 3,
      filter: "all",
    });
    const rows = (reply.ok ?? []) as OrderRow[];
    if (rows.length === 0) throw new Error(`no orders to search for: ${reply.err ?? "empty file"}`);
    const [bill, phone, name] = rows;
    texts.push(bill.orderNumber);
    if (phone) texts.push(phone.customerPhone);
    if (name) texts.push(name.customerName.split(" ")[0]);
  }
  return texts.slice(0, runs);
}

const field = (page: Page, label: string) => page.getByLabel(label, { exact: true });

// Types a search, opens the first order found, and goes back to the list.
async function searchAndOpen(page: Page, bridge: RunningBridge, runs: number, samples: Samples) {
  await choose(page, "Orders / Pickup");
  const search = page.getByLabel("Search bill number, phone, name or tag ID");
  for (const text of await searchTexts(bridge, runs)) {
    await search.fill("");
    await page.waitForTimeout(300);
    await arm(page);
    await search.pressSequentially(text, { delay: 40 });
    const typed = await settle(page, {
      start: "counter_search_orders",
      commands: ["counter_search_orders"],
      drawn: "orderList",
    });
    record(samples, "typing in the order search, until the list is drawn", typed);
    await arm(page);
    await page
      .getByRole("list", { name: "Orders" })
      .getByRole("button", { name: /^Open bill / })
      .first()
      .click();
    const opened = await settle(page, {
      start: "click",
      commands: ["counter_get_order"],
      drawn: "orderDetail",
    });
    record(samples, "opening an order from the list", opened);
    await choose(page, "Orders / Pickup");
  }
  await search.fill("");
}

// Enters a customer, taps two garments and saves; the page then shows the print progress.
async function takeOrders(page: Page, bridge: RunningBridge, runs: number, samples: Samples) {
  const catalogue = (await invoke(bridge, "counter_get_catalogue")).ok as {
    garments: { id: string; nameEn: string }[];
    services: { id: string; name: string }[];
    rates: { garmentId: string; serviceId: string; available: number }[];
  };
  const chips = catalogue.rates
    .filter((rate) => rate.available)
    .slice(0, 8)
    .map((rate) => {
      const garment = catalogue.garments.find((g) => g.id === rate.garmentId)!.nameEn;
      const service = catalogue.services.find((s) => s.id === rate.serviceId)!.name;
      return `Add ${garment} ${service}`;
    });
  for (let i = 0; i < runs; i++) {
    await choose(page, "New order");
    await field(page, "Name").fill(`Bench Customer ${i}`);
    await field(page, "Mobile number").fill(`98${String(10_000_000 + i).padStart(8, "0")}`);
    for (const name of [chips[i % chips.length], chips[(i + 3) % chips.length]]) {
      await arm(page);
      await page.getByRole("button", { name, exact: true }).click();
      const quoted = await settle(page, {
        start: "counter_quote_order",
        commands: ["counter_quote_order"],
        drawn: "quote",
      });
      record(samples, "tapping a garment, until the quote shows", quoted);
    }
    const save = page.getByLabel("Current order").getByRole("button", { name: "Save & Print" });
    await save.waitFor();
    for (let wait = 0; !(await save.isEnabled()); wait++) {
      if (wait > 100) throw new Error("Save & Print stayed disabled");
      await page.waitForTimeout(100);
    }
    await arm(page);
    await save.click();
    const saved = await settle(page, {
      start: "click",
      commands: ["counter_save_order"],
      drawn: "printProgress",
    });
    record(samples, "Save & Print, until the print page", saved);
  }
}

const SECTIONS: Array<{ label: string; action: string; awaited: Omit<Settle, "start"> }> = [
  {
    label: "Print queue",
    action: "opening the Print queue",
    awaited: { commands: ["counter_list_print_jobs"], drawn: "printQueue" },
  },
  {
    label: "Dashboard",
    action: "opening the Dashboard",
    awaited: {
      commands: ["counter_dashboard_overview", "counter_sales_series"],
      drawn: "dashboard",
    },
  },
  {
    label: "Orders / Pickup",
    action: "opening Orders / Pickup as an administrator",
    awaited: {
      commands: [
        "counter_search_orders",
        "counter_order_queue_counts",
        "counter_list_trash_requests",
      ],
      drawn: "orders",
    },
  },
];

// Each section opened from New order, whose page asks nothing of the core.
async function openSections(page: Page, runs: number, samples: Samples) {
  for (let i = 0; i < runs; i++) {
    for (const section of SECTIONS) {
      await choose(page, "New order");
      await page.waitForTimeout(200);
      await arm(page);
      await choose(page, section.label);
      record(samples, section.action, await settle(page, { start: "click", ...section.awaited }));
    }
  }
}

function table(samples: Samples, runs: number): string {
  const lines = [
    `| In Chromium, ${runs} runs each | p50 ms | p95 ms | goal | last reply p50 | last reply p95 |`,
    "| --- | ---: | ---: | ---: | ---: | ---: |",
  ];
  for (const [action, timings] of samples) {
    const cell = (p: number, of: keyof Timing) =>
      percentile(
        timings.map((timing) => timing[of]),
        p,
      ).toFixed(1);
    lines.push(
      `| ${action} | ${cell(50, "painted")} | ${cell(95, "painted")} | ${GOAL_MS} ms | ` +
        `${cell(50, "replied")} | ${cell(95, "replied")} |`,
    );
  }
  return lines.join("\n");
}

async function main() {
  const { build, data, runs } = options();
  const work = join(build, "bench-data", "browser-work");
  mkdirSync(work, { recursive: true });
  const dataDir = mkdtempSync(join(work, "run-"));
  const load = loadavg().map((value) => value.toFixed(2));
  let bridge: RunningBridge | undefined;
  let browser: Awaited<ReturnType<typeof openBrowser>> | undefined;
  try {
    const file = join(dataDir, "laundry.db");
    console.error(`copying ${data}`);
    copyFileSync(data, file, constants.COPYFILE_FICLONE);
    const clock = execFileSync(join(build, "shop-history-file"), ["--sign-ins", file], {
      encoding: "utf8",
    }).trim();
    console.error(`starting counter-bridge at ${clock} (an older file is upgraded first)`);
    process.env.COUNTER_BRIDGE = join(build, "counter-bridge");
    bridge = await startBridge({ dataDir, clock });
    browser = await openBrowser();
    const page = await browser.newPage();
    await page.addInitScript({ content: PAGE_PROBE });
    await page.goto(bridge.url);
    await signIn(page, "admin", ADMIN.fullName, ADMIN.pin);
    const samples: Samples = new Map();
    console.error("order search and order detail");
    await searchAndOpen(page, bridge, runs, samples);
    console.error("order entry and save");
    await takeOrders(page, bridge, runs, samples);
    console.error("sections");
    await openSections(page, runs, samples);
    console.log(
      `Run on ${new Date().toISOString().slice(0, 16).replace("T", " ")} UTC, ` +
        `${cpus().length} cores, load average ${load.join(" ")} at the start, ` +
        `Chromium headless at 1280x820 against counter-bridge on a copy of ${fromProject(data)}.\n`,
    );
    console.log(table(samples, runs));
  } finally {
    await browser?.close();
    await bridge?.stop();
    rmSync(dataDir, { recursive: true, force: true });
  }
}

main().catch((error: unknown) => {
  console.error(error);
  process.exitCode = 1;
});
