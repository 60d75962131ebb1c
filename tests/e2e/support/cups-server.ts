// A private CUPS server for the browser tests: its own configuration folder and socket, never the
// machine's shared one, with queues that write each job's PDF into its folder. counter-bridge is
// pointed at it through CUPS_SERVER.
import { execFileSync, spawn, type ChildProcess } from "node:child_process";
import { chmodSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";

const FIXTURES = resolve(__dirname, "../../printing/fixtures");

export interface CupsServer {
  socket: string;
  outputs: string;
  // An lp* command run against this server.
  admin(command: string, args: string[]): string;
  stop(): Promise<void>;
}

function sleep(ms: number) {
  return new Promise((done) => setTimeout(done, ms));
}

// Starts the server with the queues named; a queue in `stopped` is added and then disabled.
export async function startCupsServer(
  queues: string[],
  options: { defaultQueue?: string; stopped?: string[] } = {},
): Promise<CupsServer> {
  const root = mkdtempSync(join(tmpdir(), "cups-e2e-"));
  for (const dir of ["conf", "spool", "cache", "state", "log", "out"]) mkdirSync(join(root, dir));
  chmodSync(root, 0o755);
  chmodSync(join(root, "out"), 0o777);
  chmodSync(join(root, "spool"), 0o777);
  const socket = join(root, "cups.sock");
  writeFileSync(
    join(root, "conf/cupsd.conf"),
    `Listen ${socket}\nLogLevel warn\nWebInterface No\nDefaultAuthType None\n` +
      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n" +
      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n",
  );
  const asRoot = process.getuid?.() === 0;
  writeFileSync(
    join(root, "conf/cups-files.conf"),
    `FileDevice Yes\nServerRoot ${root}/conf\nRequestRoot ${root}/spool\nCacheDir ${root}/cache\n` +
      `StateDir ${root}/state\nTempDir ${root}/spool\nErrorLog ${root}/log/error_log\n` +
      `AccessLog ${root}/log/access_log\nPageLog ${root}/log/page_log\n` +
      (asRoot ? "User nobody\nGroup nogroup\nSystemGroup root\n" : ""),
  );
  // The queues' driver names its pass-through filter by absolute path.
  const ppd = join(root, "conf/pdf-sheet.ppd");
  writeFileSync(
    ppd,
    readFileSync(join(FIXTURES, "pdf-sheet.ppd"), "utf8").replace(
      "PASSTHROUGH",
      join(FIXTURES, "pdf-passthrough"),
    ),
  );
  const child: ChildProcess = spawn(
    "cupsd",
    ["-f", "-c", join(root, "conf/cupsd.conf"), "-s", join(root, "conf/cups-files.conf")],
    { stdio: "ignore" },
  );
  const env = { ...process.env, CUPS_SERVER: socket };
  const admin = (command: string, args: string[]) =>
    execFileSync(command, args, { env, encoding: "utf8" });
  let running = false;
  for (let i = 0; i < 100 && !running; i++) {
    try {
      running = admin("lpstat", ["-r"]).includes("is running");
    } catch {
      await sleep(100);
    }
  }
  const stop = async () => {
    if (child.exitCode === null) {
      const exited = new Promise((done) => child.once("exit", done));
      child.kill("SIGTERM");
      await exited;
    }
    rmSync(root, { recursive: true, force: true });
  };
  if (!running) {
    await stop();
    throw new Error("the private CUPS server did not start");
  }
  for (const queue of queues) {
    admin("lpadmin", ["-p", queue, "-E", "-v", `file://${root}/out/${queue}.pdf`, "-P", ppd]);
  }
  if (options.defaultQueue) admin("lpadmin", ["-d", options.defaultQueue]);
  for (const queue of options.stopped ?? []) admin("cupsdisable", [queue]);
  return { socket, outputs: join(root, "out"), admin, stop };
}
