// Runs one Vitest configuration and keeps its report to itself unless something failed: a passing
// run prints only its count line, a failing one prints everything and exits non-zero.
import { spawn } from "node:child_process";

const config = process.argv[2];
const vitest = new URL("../node_modules/vitest/vitest.mjs", import.meta.url).pathname;
const child = spawn(process.execPath, [vitest, "run", "--config", config], {
  env: { ...process.env, FORCE_COLOR: "0", NO_COLOR: "1" },
  stdio: ["ignore", "pipe", "pipe"],
});

let report = "";
child.stdout.on("data", (chunk) => (report += chunk));
child.stderr.on("data", (chunk) => (report += chunk));
child.on("close", (code, signal) => {
  if (code === 0) {
    const counts = /^\s*Tests\s+(.+)$/m.exec(report);
    console.log(`${config}: ${counts ? counts[1].trim() : "passed"}`);
    process.exit(0);
  }
  process.stdout.write(report);
  console.error(`${config}: failed (${signal ?? `exit ${code}`})`);
  process.exit(code || 1);
});
