// One browser and one counter-bridge on a fresh data folder for the whole test file.
import { afterAll, beforeAll } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { startBridge, type RunningBridge } from "./counter-bridge";

export function useBrowserAndBridge(): { browser: OpenBrowser; bridge: RunningBridge } {
  const handles = {} as { browser: OpenBrowser; bridge: RunningBridge };
  beforeAll(async () => {
    handles.bridge = await startBridge();
    handles.browser = await openBrowser();
  });
  afterAll(async () => {
    await handles.browser?.close();
    await handles.bridge?.stop();
  });
  return handles;
}
