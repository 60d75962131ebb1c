import { describe, expect, it } from "vitest";
import {
  allowedBuckets,
  axisLabel,
  bucketLabel,
  checkSalesRange,
  defaultBucket,
  lastDaysRange,
  presetRange,
  type SalesPeriod,
} from "./sales-periods";

describe("presetRange", () => {
  it.each([
    ["today", "2025-01-05T18:29:59Z", "2025-01-05T00:00", "2025-01-06T00:00"],
    ["today", "2025-01-05T18:30:00Z", "2025-01-06T00:00", "2025-01-07T00:00"],
    ["yesterday", "2025-03-01T10:00:00Z", "2025-02-28T00:00", "2025-03-01T00:00"],
    ["yesterday", "2025-03-01T18:30:00Z", "2025-03-01T00:00", "2025-03-02T00:00"],
    ["last7", "2025-01-03T12:00:00Z", "2024-12-28T00:00", "2025-01-04T00:00"],
    ["month", "2025-12-15T06:00:00Z", "2025-12-01T00:00", "2026-01-01T00:00"],
    ["month", "2025-01-31T18:30:00Z", "2025-02-01T00:00", "2025-03-01T00:00"],
    ["month", "2025-01-31T18:29:59Z", "2025-01-01T00:00", "2025-02-01T00:00"],
  ] as const)("%s at %s runs from %s to %s", (preset, now, from, to) => {
    expect(presetRange(preset, new Date(now))).toEqual({ from, to });
  });
});

describe("lastDaysRange", () => {
  it("covers the n days that end with the given date", () => {
    expect(lastDaysRange("2025-01-05", 14)).toEqual({
      from: "2024-12-23T00:00",
      to: "2025-01-06T00:00",
    });
    expect(lastDaysRange("2025-01-05", 1)).toEqual({
      from: "2025-01-05T00:00",
      to: "2025-01-06T00:00",
    });
  });
});

const period = (from: string, to: string): SalesPeriod => ({ from, to });

describe("checkSalesRange", () => {
  it.each([
    [period("", "2025-01-01T00:00"), "Choose a start and an end date and time."],
    [period("2025-02-30T00:00", "2025-03-02T00:00"), "Choose a start and an end date and time."],
    [period("2025-01-01T00:00", "2025-01-01T25:00"), "Choose a start and an end date and time."],
    [period("2025-01-01T10:00", "2025-01-01T10:00"), "The end must be after the start."],
    [period("2025-01-02T00:00", "2025-01-01T00:00"), "The end must be after the start."],
    // 3660 days from 1 Jan 2020 is 8 Jan 2030 (three leap days in between).
    [period("2020-01-01T00:00", "2030-01-08T00:00"), undefined],
    [period("2020-01-01T00:00", "2030-01-08T00:01"), "Choose a range of at most 10 years."],
    [period("2020-01-01T00:00", "2030-01-09T00:00"), "Choose a range of at most 10 years."],
    [period("2025-01-01T10:00", "2025-01-01T10:01"), undefined],
  ])("of %o is %o", (range, message) => {
    expect(checkSalesRange(range)).toBe(message);
  });
});

describe("series buckets", () => {
  it.each([
    [period("2025-01-01T00:00", "2025-01-03T00:00"), "hour", ["hour", "day", "month"]],
    [period("2025-01-01T00:00", "2025-01-03T01:00"), "day", ["hour", "day", "month"]],
    [period("2025-01-01T00:00", "2025-02-01T00:00"), "day", ["hour", "day", "month"]],
    [period("2025-01-01T00:00", "2025-02-02T00:00"), "day", ["day", "month"]],
    [period("2025-01-01T00:00", "2025-04-03T00:00"), "day", ["day", "month"]],
    [period("2025-01-01T00:00", "2025-04-04T00:00"), "month", ["day", "month"]],
    [period("2024-01-01T00:00", "2025-01-01T00:00"), "month", ["day", "month"]],
    [period("2024-01-01T00:00", "2025-01-02T00:00"), "month", ["month"]],
    [period("2020-01-01T00:00", "2030-01-08T00:00"), "month", ["month"]],
  ])("%o defaults to %s and allows %o", (range, bucket, allowed) => {
    expect(defaultBucket(range)).toBe(bucket);
    expect(allowedBuckets(range)).toEqual(allowed);
  });

  it("allows none for a period that is refused", () => {
    expect(allowedBuckets(period("2025-01-02T00:00", "2025-01-01T00:00"))).toEqual([]);
    expect(allowedBuckets(period("2020-01-01T00:00", "2030-01-09T00:00"))).toEqual([]);
    expect(allowedBuckets(period("2025-02-30T00:00", "2025-03-09T00:00"))).toEqual([]);
  });
});

describe("bucket labels", () => {
  it.each([
    ["2025-01-05T00:00", "hour", "5 Jan, 12 am", "12 am"],
    ["2025-01-05T12:00", "hour", "5 Jan, 12 pm", "12 pm"],
    ["2025-01-05T15:00", "hour", "5 Jan, 3 pm", "3 pm"],
    ["2025-01-05T11:00", "hour", "5 Jan, 11 am", "11 am"],
    ["2025-12-25T00:00", "day", "25 Dec", "25 Dec"],
    ["2025-01-01T00:00", "month", "Jan 2025", "Jan"],
  ] as const)("%s by %s reads %s under %s", (start, bucket, long, short) => {
    expect(bucketLabel(start, bucket)).toBe(long);
    expect(axisLabel(start, bucket)).toBe(short);
  });
});
