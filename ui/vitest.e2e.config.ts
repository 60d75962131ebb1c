import { fileURLToPath } from "node:url";
import { defineConfig } from "vitest/config";

const testsDir = fileURLToPath(new URL("../tests/e2e", import.meta.url));
const benchDir = fileURLToPath(new URL("../bench", import.meta.url));
const playwrightCore = fileURLToPath(new URL("./node_modules/playwright-core", import.meta.url));

// The browser tests live beside the other suites at the top of the repository; their one package
// comes from this project's node_modules. The browser benchmark in bench/ runs through this
// configuration too (bench/browser-bench), on the tests' support files.
export default defineConfig({
  resolve: { alias: { "playwright-core": playwrightCore } },
  server: { fs: { allow: [testsDir, benchDir, "."] } },
  test: {
    dir: testsDir,
    include: ["**/*.test.ts"],
    environment: "node",
    reporters: ["dot"],
    silent: "passed-only",
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // The real core answers these polls, and on a busy machine a report's reply can take longer
    // than the one second a poll waits by default.
    expect: { poll: { timeout: 10_000 } },
    fileParallelism: false,
  },
});
