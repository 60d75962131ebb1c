import { writeFileSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { invoke, startBridge, type RunningBridge } from "./support/counter-bridge";
import { useBrowserAndBridge } from "./support/fixture";
import { holdCommand, LAYOUTS, screenshot } from "./support/pages";

const run = useBrowserAndBridge();

function countBootstraps(page: import("playwright-core").Page) {
  let calls = 0;
  page.on("request", (request) => {
    if (request.url().endsWith("/invoke/counter_bootstrap")) calls += 1;
  });
  return () => calls;
}

describe("starting the interface", () => {
  it("shows the opening text while the bootstrap call runs", async () => {
    const page = await run.browser.newPage();
    const held = await holdCommand(page, "counter_bootstrap");
    await page.goto(run.bridge.url);
    await expect.poll(held.count).toBe(1);
    await expect(page.locator("main").textContent()).resolves.toBe("Opening local counter…");
    await held.release();
    await page.getByText("Opening local counter…").waitFor({ state: "detached" });
    await page.close();
  });

  it("routes to first run or sign-in by the bootstrap state", async () => {
    const answer = await invoke(run.bridge, "counter_bootstrap");
    const page = await run.browser.newPage();
    await page.goto(run.bridge.url);
    if (answer.err !== undefined) {
      await expect.poll(() => page.getByRole("alert").textContent()).toBe(answer.err);
    } else {
      const state = answer.ok as {
        setupRequired: boolean;
        authenticated: boolean;
      };
      const expected = state.setupRequired
        ? "Set up Tavoline"
        : state.authenticated
          ? "Tavoline"
          : "Choose your name and enter your PIN.";
      await page.getByText(expected, { exact: true }).first().waitFor();
    }
    await page.close();
  });
});

describe("the start-up failure card", () => {
  let unopenable: RunningBridge;
  let parent: string;

  beforeAll(async () => {
    // A data folder that is a plain file can never hold the database.
    parent = mkdtempSync(join(tmpdir(), "counter-unopenable-"));
    const file = join(parent, "not-a-folder");
    writeFileSync(file, "");
    unopenable = await startBridge({ dataDir: file });
  });

  afterAll(async () => {
    await unopenable?.stop();
    rmSync(parent, { recursive: true, force: true });
  });

  it("shows the core's message word for word and asks again on Try again", async () => {
    const refusal = await invoke(unopenable, "counter_bootstrap");
    expect(refusal.err).toBeTruthy();

    for (const layout of LAYOUTS) {
      const page = await run.browser.newPage(layout.width, layout.height);
      const bootstraps = countBootstraps(page);
      await page.goto(unopenable.url);
      const card = page.locator("[data-slot=centred-card]");
      await expect.poll(() => card.getByRole("alert").textContent()).toBe(refusal.err);
      await expect(card.getByRole("heading").textContent()).resolves.toBe("Tavoline");
      await screenshot(page, `startup-failure-${layout.name}`);

      const held = await holdCommand(page, "counter_bootstrap");
      await card.getByRole("button", { name: "Try again" }).click();
      await page.getByText("Opening local counter…").waitFor();
      await held.release();
      await expect.poll(() => card.getByRole("alert").textContent()).toBe(refusal.err);
      expect(bootstraps()).toBe(2);
      await page.close();
    }
  });

  it("shows the outside-the-host message when the command bridge is missing", async () => {
    const page = await run.browser.newPage();
    const bootstraps = countBootstraps(page);
    await page.route("**/__counter-bridge.js", (route) =>
      route.fulfill({ contentType: "text/javascript", body: "" }),
    );
    await page.goto(run.bridge.url);
    const alert = page.locator("[data-slot=centred-card]").getByRole("alert");
    await expect
      .poll(() => alert.textContent())
      .toBe("The local counter is available only inside the desktop program's window.");
    await page.getByRole("button", { name: "Try again" }).click();
    await expect
      .poll(() => alert.textContent())
      .toBe("The local counter is available only inside the desktop program's window.");
    expect(bootstraps()).toBe(0);
    await page.close();
  });
});
