import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { openBrowser, type OpenBrowser } from "./support/browser";
import { invoke, startBridge, type RunningBridge } from "./support/counter-bridge";

let bridge: RunningBridge;
let browser: OpenBrowser;

beforeAll(async () => {
  bridge = await startBridge();
  browser = await openBrowser();
});

afterAll(async () => {
  await browser?.close();
  await bridge?.stop();
});

describe("the served interface", () => {
  it("asks the core for the bootstrap state and shows what it answered", async () => {
    const answer = await invoke(bridge, "counter_bootstrap");
    const page = await browser.newPage();
    await page.goto(bridge.url);
    if (answer.err !== undefined) {
      await expect.poll(() => page.getByRole("alert").textContent()).toBe(answer.err);
    } else {
      await page.locator("text=Opening local counter…").waitFor({ state: "detached" });
      await expect(page.locator("#root").textContent()).resolves.not.toBe("");
    }
    await page.close();
  });

  it("sends the security policy and runs no inline script added to the page", async () => {
    const response = await fetch(bridge.url + "/");
    const policy = response.headers.get("content-security-policy") ?? "";
    expect(policy).toContain("script-src 'self'");
    expect(policy).not.toMatch(/script-src[^;]*'unsafe-inline'/);

    const page = await browser.newPage();
    const violations: string[] = [];
    page.on("console", (message) => violations.push(message.text()));
    await page.goto(bridge.url);
    // An allowed inline script would have run synchronously inside appendChild.
    const ran = await page.evaluate(() => {
      const script = document.createElement("script");
      script.textContent = "window.__inlineRan = true;";
      document.head.appendChild(script);
      return (window as unknown as { __inlineRan?: boolean }).__inlineRan === true;
    });
    expect(ran).toBe(false);
    await expect.poll(() => violations.join("\n")).toMatch(/Content Security Policy/);
    await page.close();
  });
});
