import { describe, expect, it } from "vitest";
import { platformDates } from "../shell/format/test-dates";
import { attentionFirst, jobsOfOrder, jobStateLabel, readyByText } from "./print-job-texts";
import type { PrintJobRecord, PrintJobState } from "./print-records";
import { printJob } from "../test-support/print-job";

const job = (id: string, state: PrintJobState, orderId = "o1"): PrintJobRecord =>
  printJob(id, state, { orderId });

describe("attentionFirst", () => {
  it("puts every job not yet sent before the sent ones and keeps the order within each", () => {
    const jobs = [
      job("a", "submitted"),
      job("b", "failed"),
      job("c", "submitted"),
      job("d", "pending"),
      job("e", "uncertain"),
      job("f", "submitting"),
    ];
    expect(attentionFirst(jobs).map((j) => j.id)).toEqual(["b", "d", "e", "f", "a", "c"]);
  });
});

describe("jobsOfOrder", () => {
  const listed = [job("a", "submitted", "o1"), job("b", "pending", "o2")];

  it("takes the listed jobs of the order", () => {
    expect(jobsOfOrder(listed, { orderId: "o2", printJobs: [] }).map((j) => j.id)).toEqual(["b"]);
  });

  it("falls back to the order's own jobs when the list holds none of them", () => {
    const own = [job("x", "pending", "o3")];
    expect(jobsOfOrder(listed, { orderId: "o3", printJobs: own })).toEqual(own);
  });
});

describe("jobStateLabel", () => {
  it.each([
    ["pending", "Waiting to print"],
    ["submitting", "Sending to printer…"],
    ["submitted", "Sent to printer"],
    ["failed", "Failed"],
    ["uncertain", "Check the printer"],
    ["paused", "paused"],
  ])("%s reads %s", (state, label) => {
    expect(jobStateLabel(state)).toBe(label);
  });
});

describe("readyByText", () => {
  it("shows the promised time on the shop's clock", () => {
    // 12:30 UTC is 18:00 in the shop.
    expect(readyByText("2025-01-05T12:30:00+00:00")).toBe(
      platformDates("Ready by 5 Jan 2025, 6:00 pm IST"),
    );
  });

  it("shows a dash for no time", () => {
    expect(readyByText(null)).toBe("Ready by — IST");
  });
});
