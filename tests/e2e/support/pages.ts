import { mkdirSync } from "node:fs";
import { fileURLToPath } from "node:url";
import type { Page } from "playwright-core";

export const OUTPUT_DIR = fileURLToPath(new URL("../output", import.meta.url));

export const LAYOUTS = [
  { name: "1280x820", width: 1280, height: 820 },
  { name: "960x640", width: 960, height: 640 },
  { name: "620", width: 620, height: 820 },
] as const;

export async function screenshot(page: Page, name: string): Promise<void> {
  mkdirSync(OUTPUT_DIR, { recursive: true });
  await page.screenshot({ path: `${OUTPUT_DIR}/${name}.png`, fullPage: true });
}

// Holds every call of one command until release() is called, so a test can look at the page
// while the call is still running.
export async function holdCommand(page: Page, command: string) {
  const held: Array<() => Promise<void>> = [];
  await page.route(`**/invoke/${command}`, (route) => {
    held.push(() => route.continue());
  });
  return {
    count: () => held.length,
    async release() {
      await Promise.all(held.splice(0).map((go) => go()));
      await page.unroute(`**/invoke/${command}`);
    },
  };
}
