// A year of one busy shop for the tests that read reports. The file is generated once into the
// build folder and reused for as long as its generator is the same program; each test file gets a
// fresh copy of it, with the core's clock standing on the history's last shop day.
import { spawn } from "node:child_process";
import { createHash } from "node:crypto";
import {
  constants,
  copyFileSync,
  existsSync,
  mkdirSync,
  mkdtempSync,
  readFileSync,
  rmSync,
  writeFileSync,
} from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { afterAll, beforeAll } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { bridgePath, startBridge, type RunningBridge } from "./counter-bridge";

const YEARS = 1;
const SEED = 20240101;

// 21:30 in the shop on 30 Dec 2020, after the last order of the history's last day.
export const HISTORY_NOW = "2020-12-30T16:00:00Z";
export const HISTORY_TODAY = "2020-12-30";

// The two generated accounts the file gives PINs to.
export const HISTORY_ADMIN = { fullName: "Staff 0", pin: "2468" };
export const HISTORY_STAFF = { fullName: "Staff 1", pin: "1357" };

// Generating takes about 100 s on an idle machine; the first test file waits for it.
export const HISTORY_SETUP_TIMEOUT = 600_000;

function generatorPath(): string {
  return resolve(process.env.SHOP_HISTORY_FILE ?? join(dirname(bridgePath()), "shop-history-file"));
}

function run(program: string, args: string[]): Promise<void> {
  return new Promise((done, failed) => {
    const child = spawn(program, args, { stdio: ["ignore", "ignore", "pipe"] });
    let stderr = "";
    child.stderr.on("data", (chunk) => (stderr += chunk));
    child.once("error", failed);
    child.once("exit", (code) =>
      code === 0 ? done() : failed(new Error(`${program} ended with ${code}: ${stderr.trim()}`)),
    );
  });
}

// What the file was made by: the generator's bytes and its arguments.
function generatorStamp(): string {
  const digest = createHash("sha256").update(readFileSync(generatorPath()));
  return `${digest.digest("hex")} ${YEARS} ${SEED} ${HISTORY_NOW}\n`;
}

// The generated file, made now unless a file of the same generator is there already.
export async function shopHistoryFile(): Promise<string> {
  const folder = join(dirname(bridgePath()), "e2e-data", `shop-${YEARS}y`);
  const file = join(folder, "laundry.db");
  const stampFile = `${file}.stamp`;
  const stamp = generatorStamp();
  if (existsSync(file) && existsSync(stampFile) && readFileSync(stampFile, "utf8") === stamp) {
    return file;
  }
  mkdirSync(folder, { recursive: true });
  rmSync(stampFile, { force: true });
  rmSync(file, { force: true });
  await run(generatorPath(), [file, String(YEARS), String(SEED), HISTORY_NOW]);
  writeFileSync(stampFile, stamp);
  return file;
}

// One browser and one counter-bridge on a private copy of the history for the whole test file.
export function useBrowserAndHistoryBridge(): { browser: OpenBrowser; bridge: RunningBridge } {
  const handles = {} as { browser: OpenBrowser; bridge: RunningBridge; dataDir: string };
  beforeAll(async () => {
    const file = await shopHistoryFile();
    handles.dataDir = mkdtempSync(join(tmpdir(), "counter-history-"));
    copyFileSync(file, join(handles.dataDir, "laundry.db"), constants.COPYFILE_FICLONE);
    handles.bridge = await startBridge({ dataDir: handles.dataDir, clock: HISTORY_NOW });
    handles.browser = await openBrowser();
  }, HISTORY_SETUP_TIMEOUT);
  afterAll(async () => {
    await handles.browser?.close();
    await handles.bridge?.stop();
    if (handles.dataDir) rmSync(handles.dataDir, { recursive: true, force: true });
  });
  return handles;
}
