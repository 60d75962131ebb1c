// @vitest-environment jsdom
import { act } from "react";
import { beforeEach, describe, expect, it, vi } from "vitest";
import { CounterProviders } from "../app/CounterApp";
import { counterDispatchPrintJob, counterRetryPrintJob } from "../orders/print-commands";
import type { PrintJobRecord } from "../orders/print-records";
import { useTestRoot } from "../test-support/dom";
import { printJob } from "../test-support/print-job";
import { JobList, type JobActionTexts } from "./JobList";

vi.mock(
  "../shell/commands",
  async () => (await import("../test-support/signed-in")).signedInShellCommands,
);
vi.mock("../orders/catalogue-commands", () => ({
  counterGetCatalogue: vi.fn(async () => ({ garments: [], services: [], rates: [] })),
}));
vi.mock("../orders/print-commands", () => ({
  counterListPrintJobs: vi.fn(async () => []),
  counterDispatchPrintJob: vi.fn(async () => ({ state: "submitted" })),
  counterRetryPrintJob: vi.fn(async () => null),
}));

const { host, render, button } = useTestRoot();

const texts = (): JobActionTexts => ({
  resume: "Resume",
  retry: "Retry",
  review: "Review",
  confirm: "Confirm",
  warning: "It may have printed.",
});

// The rows drawn, counted by the title each row asks for as it draws.
const title = vi.fn((shown: PrintJobRecord) => <strong>{shown.id}</strong>);

const JOBS = [
  printJob("1", "pending"),
  printJob("2", "failed", { lastError: "Out of paper" }),
  printJob("3", "uncertain"),
];

// Each reply of the list brings every job as a new object, equal or not.
async function draw(jobs: PrintJobRecord[]) {
  await act(async () =>
    render(
      <CounterProviders>
        <JobList jobs={jobs.map((shown) => ({ ...shown }))} title={title} texts={texts} />
      </CounterProviders>,
    ),
  );
}

beforeEach(() => {
  Object.assign(window, { __TAVOLINE__: { invoke: async () => null } });
  title.mockClear();
  vi.mocked(counterRetryPrintJob).mockClear();
  vi.mocked(counterDispatchPrintJob).mockClear();
});

describe("JobList", () => {
  it("draws again only the rows whose job changed", async () => {
    await draw(JOBS);
    const drawn = title.mock.calls.length;
    await draw(JOBS);
    expect(title.mock.calls.length).toBe(drawn);

    await draw([JOBS[0], { ...JOBS[1], lastError: "Printer offline" }, JOBS[2]]);
    expect(title.mock.calls.slice(drawn).map(([shown]) => shown.id)).toEqual(["2"]);
    expect(host().textContent).toContain("Printer offline");
  });

  it("acts on the job of a row that was not drawn again", async () => {
    await draw(JOBS);
    await draw(JOBS);
    await act(async () => button("Resume").click());
    await act(async () => button("Retry").click());
    await act(async () => button("Review").click());
    expect(host().textContent).toContain("It may have printed.");
    await act(async () => button("Confirm").click());
    expect(vi.mocked(counterDispatchPrintJob).mock.calls).toEqual([["1"]]);
    expect(vi.mocked(counterRetryPrintJob).mock.calls).toEqual([
      ["2", false],
      ["3", true],
    ]);
    expect(host().textContent).not.toContain("It may have printed.");
  });
});
