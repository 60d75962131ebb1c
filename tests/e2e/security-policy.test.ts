import { describe, expect, it } from "vitest";
import { useBrowserAndBridge } from "./support/fixture";

const run = useBrowserAndBridge();

describe("the served interface", () => {
  it("sends the security policy and runs no inline script added to the page", async () => {
    const response = await fetch(run.bridge.url + "/");
    const policy = response.headers.get("content-security-policy") ?? "";
    expect(policy).toContain("script-src 'self'");
    expect(policy).not.toMatch(/script-src[^;]*'unsafe-inline'/);

    const page = await run.browser.newPage();
    const violations: string[] = [];
    page.on("console", (message) => violations.push(message.text()));
    await page.goto(run.bridge.url);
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
