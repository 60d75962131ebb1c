import { describe, expect, it } from "vitest";
import {
  addDays,
  formatDateTime,
  formatShopDate,
  formatWallClock,
  parseWallClock,
  toShopDate,
} from "./shop-time";
import { platformDates } from "./test-dates";

describe("toShopDate", () => {
  it.each([
    ["2025-01-05T18:29:59.999Z", "2025-01-05"],
    ["2025-01-05T18:30:00Z", "2025-01-06"],
    ["2024-12-31T18:30:00Z", "2025-01-01"],
    ["2024-02-28T18:30:00Z", "2024-02-29"],
    ["2025-01-05T00:00:00Z", "2025-01-05"],
  ])("at %s is %s", (instant, date) => {
    expect(toShopDate(new Date(instant))).toBe(date);
  });
});

describe("addDays", () => {
  it.each([
    ["2025-01-31", 1, "2025-02-01"],
    ["2025-03-01", -1, "2025-02-28"],
    ["2024-03-01", -1, "2024-02-29"],
    ["2025-12-31", 1, "2026-01-01"],
    ["2025-01-10", -13, "2024-12-28"],
  ])("%s plus %i is %s", (date, days, result) => {
    expect(addDays(date, days)).toBe(result);
  });

  it("refuses a date that does not exist", () => {
    expect(() => addDays("2025-02-30", 1)).toThrow(RangeError);
  });
});

describe("parseWallClock", () => {
  it.each([
    "2025-02-30T10:00",
    "2025-13-01T10:00",
    "2025-01-01T24:00",
    "2025-01-01T10:60",
    "2025-01-01 10:00",
    "2025-01-01T10:00:00",
    "2025-1-01T10:00",
    "",
  ])("refuses %o", (text) => {
    expect(parseWallClock(text)).toBeNull();
  });

  it("reads a time as if it were UTC", () => {
    expect(parseWallClock("2024-02-29T23:59")).toBe(Date.UTC(2024, 1, 29, 23, 59));
  });
});

describe("formatDateTime", () => {
  it.each([
    [null, "—"],
    [undefined, "—"],
    ["", "—"],
    ["not a time", "—"],
    ["2025-02-30T10:00:00Z", "—"],
    ["2025-01-05 09:37:00", "05 Jan 2025, 3:07 pm"],
    ["2025-01-05T09:37:00Z", "05 Jan 2025, 3:07 pm"],
    ["2025-01-05T09:37:00.123456Z", "05 Jan 2025, 3:07 pm"],
    ["2025-01-05T15:07:00+05:30", "05 Jan 2025, 3:07 pm"],
    ["2025-01-05T18:30:00Z", "06 Jan 2025, 12:00 am"],
  ])("of %o is %s", (stored, text) => {
    expect(formatDateTime(stored)).toBe(platformDates(text));
  });
});

describe("formatShopDate and formatWallClock", () => {
  it("show the shop's own date and wall-clock time", () => {
    expect(formatShopDate("2025-01-05")).toBe(platformDates("05 Jan 2025"));
    expect(formatShopDate("2025-02-29")).toBe("—");
    expect(formatWallClock("2025-01-05T00:00")).toBe(platformDates("05 Jan 2025, 12:00 am"));
    expect(formatWallClock("2025-01-05T15:07")).toBe(platformDates("05 Jan 2025, 3:07 pm"));
    expect(formatWallClock("2025-01-05T15:07:00")).toBe("—");
  });
});
