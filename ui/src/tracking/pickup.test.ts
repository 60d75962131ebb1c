import { describe, expect, it } from "vitest";
import {
  groupByShopDay,
  pickupState,
  pickupStateLabel,
  shopDayHeading,
  splitBillNumber,
} from "./pickup";
import { trashReasonProblem } from "./trash-reason";

describe("pickup state", () => {
  it.each([
    ["cancelled", 3, 1, "Cancelled"],
    ["collected", 3, 0, "Collected"],
    ["received", 3, 1, "Part collected"],
    ["ready", 3, 3, "Not collected"],
    ["ready", 0, 0, "Not collected"],
  ])("%s with %i pieces, %i handed over", (status, pieces, handed, label) => {
    expect(pickupStateLabel(pickupState(status, pieces, handed))).toBe(label);
  });
});

describe("rows by shop day", () => {
  it("starts a new group whenever the day changes, even for a day seen before", () => {
    const rows = ["a", "a", "b", "a"].map((day, i) => ({ receivedAt: day, i }));
    const groups = groupByShopDay(rows, (stored) => stored);
    expect(groups.map((group) => `${group.date}:${group.rows.length}`)).toEqual([
      "a:2",
      "b:1",
      "a:1",
    ]);
  });
});

describe("bill numbers", () => {
  it("splits only twelve ASCII digits", () => {
    expect(splitBillNumber("202601050042")).toEqual(["20260105", "0042"]);
    expect(splitBillNumber("2026010500421")).toBeNull();
    expect(splitBillNumber("B-7")).toBeNull();
  });
});

describe("day headings", () => {
  it.each([
    ["2026-03-01", "Today"],
    ["2026-02-28", "Yesterday"],
    ["2026-02-27", "27 Feb 2026"],
  ])("%s seen on 1 March", (date, heading) => {
    expect(shopDayHeading(date, "2026-03-01")).toBe(heading);
  });
});

describe("a staff trash reason", () => {
  const refused = "Enter a reason of 3 to 200 characters.";
  it.each([
    ["", refused],
    ["ab", refused],
    ["abc", ""],
    ["x".repeat(200), ""],
    ["x".repeat(201), refused],
    // Counted in UTF-16 code units: 100 characters outside the basic plane make 200 units.
    ["😀".repeat(100), ""],
    ["😀".repeat(100) + "x", refused],
  ])("%#", (reason, problem) => {
    expect(trashReasonProblem(reason)).toBe(problem);
  });
});
