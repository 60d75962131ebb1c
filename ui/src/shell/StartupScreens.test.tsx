// @vitest-environment jsdom
import { act } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { useTestRoot } from "../test-support/dom";
import { StartupPage } from "./StartupScreens";
import { UPGRADING_TEXT, type StartupProgress } from "./startup-progress";

const { host, render } = useTestRoot();

// The host's answers to "startup:progress", one per call; the last one repeats.
function hostAnswers(answers: Array<StartupProgress | Error>) {
  const invoke = vi.fn(async (command: string) => {
    expect(command).toBe("startup:progress");
    const answer = answers[Math.min(invoke.mock.calls.length - 1, answers.length - 1)];
    if (answer instanceof Error) throw answer;
    return answer;
  });
  window.__TAVOLINE__ = { invoke };
  return invoke;
}

// Lets the pending answer arrive, then the next poll fall due.
async function nextPoll() {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(500);
  });
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => {
  vi.useRealTimers();
  delete window.__TAVOLINE__;
});

describe("StartupPage", () => {
  it("says that the shop's data is being upgraded, with each step, until preparation ends", async () => {
    const invoke = hostAnswers([
      { preparing: true, upgrading: true, step: "Copying the file aside before the upgrade" },
      { preparing: true, upgrading: true, step: "Upgrade step 2 of 13: v13 order queue indexes" },
      { preparing: false, upgrading: true, step: null },
    ]);
    render(<StartupPage />);
    await act(async () => {});
    expect(host().textContent).toContain(UPGRADING_TEXT);
    expect(host().textContent).toContain("Copying the file aside before the upgrade");

    await nextPoll();
    expect(host().textContent).toContain("Upgrade step 2 of 13: v13 order queue indexes");
    expect(host().textContent).not.toContain("Copying the file aside");

    await nextPoll();
    expect(host().textContent).toBe("Opening local counter…");
    await nextPoll();
    await nextPoll();
    expect(invoke).toHaveBeenCalledTimes(3);
  });

  it.each([
    ["a start that upgrades nothing", { preparing: true, upgrading: false, step: null }, 3],
    ["a start already over", { preparing: false, upgrading: false, step: null }, 1],
    ["a host that cannot tell", new Error("Command startup:progress not found"), 1],
  ])("keeps the plain start-up text for %s", async (_, answer, calls) => {
    const invoke = hostAnswers([answer]);
    render(<StartupPage />);
    await nextPoll();
    await nextPoll();
    expect(host().textContent).toBe("Opening local counter…");
    expect(invoke).toHaveBeenCalledTimes(calls);
  });
});
