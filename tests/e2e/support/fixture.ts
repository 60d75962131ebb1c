// One browser, one private print server and one counter-bridge on a fresh data folder for the
// whole test file.
import { afterAll, beforeAll } from "vitest";
import { openBrowser, type OpenBrowser } from "./browser";
import { startBridge, type RunningBridge } from "./counter-bridge";
import { startCupsServer, type CupsServer } from "./cups-server";

// The printers every browser test sees: the bill queue is the default, one tag queue is stopped.
export const E2E_PRINTERS = {
  bill: "Bill-A5",
  tags: "Tags-50mm",
  spareTags: "Tags-Spare",
};

export function useBrowserAndBridge(): {
  browser: OpenBrowser;
  bridge: RunningBridge;
  cups: CupsServer;
} {
  const handles = {} as {
    browser: OpenBrowser;
    bridge: RunningBridge;
    cups: CupsServer;
  };
  beforeAll(async () => {
    handles.cups = await startCupsServer(
      [E2E_PRINTERS.bill, E2E_PRINTERS.tags, E2E_PRINTERS.spareTags],
      { defaultQueue: E2E_PRINTERS.bill, stopped: [E2E_PRINTERS.tags] },
    );
    handles.bridge = await startBridge({ cupsServer: handles.cups.socket });
    handles.browser = await openBrowser();
  });
  afterAll(async () => {
    await handles.browser?.close();
    await handles.bridge?.stop();
    await handles.cups?.stop();
  });
  return handles;
}
