// Starts counter-bridge on a fresh data folder for one test file and stops it afterwards.
import { spawn, type ChildProcess } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { createInterface } from "node:readline";

export interface RunningBridge {
  url: string;
  dataDir: string;
  stop(): Promise<void>;
}

const LISTENING = /^listening on (http:\/\/127\.0\.0\.1:\d+)$/;

export function bridgePath(): string {
  return resolve(process.env.COUNTER_BRIDGE ?? "../build/counter-bridge");
}

function firstLine(child: ChildProcess): Promise<string> {
  return new Promise((done, failed) => {
    let stderr = "";
    child.stderr?.on("data", (chunk) => (stderr += chunk));
    const lines = createInterface({ input: child.stdout! });
    lines.once("line", (line) => {
      lines.close();
      done(line);
    });
    child.once("error", failed);
    child.once("exit", (code) =>
      failed(new Error(`counter-bridge ended with ${code} before serving: ${stderr.trim()}`)),
    );
  });
}

// dataDir: a folder to use as it is (for a data folder that cannot be opened); by default a new
// empty one that is removed afterwards.
// cupsServer: the socket of the print server the core reaches its printers through.
// clock: an RFC 3339 instant at which the core's clock stands still for the whole run.
export async function startBridge(
  options: { dataDir?: string; cupsServer?: string; clock?: string } = {},
): Promise<RunningBridge> {
  const owned = options.dataDir === undefined;
  const dataDir = options.dataDir ?? mkdtempSync(join(tmpdir(), "counter-bridge-"));
  const clock = options.clock ? ["--clock", options.clock] : [];
  const child = spawn(bridgePath(), ["--data-dir", dataDir, ...clock], {
    stdio: ["ignore", "pipe", "pipe"],
    env: options.cupsServer ? { ...process.env, CUPS_SERVER: options.cupsServer } : process.env,
  });
  const exited = new Promise<void>((done) => child.once("exit", () => done()));
  let line: string;
  try {
    line = await firstLine(child);
  } catch (error) {
    child.kill("SIGKILL");
    if (owned) rmSync(dataDir, { recursive: true, force: true });
    throw error;
  }
  const match = LISTENING.exec(line);
  if (!match) {
    child.kill("SIGKILL");
    throw new Error(`counter-bridge said "${line}" instead of where it listens`);
  }
  child.stdout?.resume();
  return {
    url: match[1],
    dataDir,
    async stop() {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill("SIGTERM");
        await exited;
      }
      if (owned) rmSync(dataDir, { recursive: true, force: true });
    },
  };
}

export async function invoke(
  bridge: RunningBridge,
  command: string,
  args: Record<string, unknown> = {},
): Promise<{ ok?: unknown; err?: string }> {
  const response = await fetch(`${bridge.url}/invoke/${command}`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(args),
  });
  return (await response.json()) as { ok?: unknown; err?: string };
}

// The answer the next native dialog gets: a path or null for a file chooser, true or false for a
// question. Unanswered dialogs are cancelled.
export async function queueDialogAnswer(
  bridge: RunningBridge,
  answer: string | boolean | null,
): Promise<void> {
  const response = await fetch(`${bridge.url}/test/dialog`, {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(answer),
  });
  if (!response.ok) throw new Error(`counter-bridge refused the dialog answer: ${response.status}`);
}
