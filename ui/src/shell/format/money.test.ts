import { describe, expect, it } from "vitest";
import { parsePercentBp, parseRupees, percentText, rupeeInputText } from "./money";

describe("rupee texts", () => {
  it.each([
    ["150", 15000],
    ["12.5", 1250],
    ["12.50", 1250],
    [" 0 ", 0],
    ["", 0],
    ["999999999999.99", 99999999999999],
    ["12.505", null],
    ["1,500", null],
    ["-5", null],
    [".5", null],
    ["ten", null],
  ])("parseRupees(%j) is %j", (text, paise) => expect(parseRupees(text)).toBe(paise));

  it.each([
    [5050, "50.50"],
    [7, "0.07"],
    [15000, "150.00"],
  ])("rupeeInputText(%j) is %j", (paise, text) => expect(rupeeInputText(paise)).toBe(text));
});

describe("percent texts", () => {
  it.each([
    ["12.5", 1250],
    ["12.05", 1205],
    ["100", 10000],
    ["0", 0],
    ["100.01", null],
    ["100.5", null],
    ["1000", null],
    ["12.345", null],
    ["-1", null],
    ["12,5", null],
    ["", null],
  ])("parsePercentBp(%j) is %j", (text, bp) => expect(parsePercentBp(text)).toBe(bp));

  it.each([
    [1200, "12"],
    [1250, "12.5"],
    [1205, "12.05"],
    [10000, "100"],
    [5, "0.05"],
  ])("percentText(%j) is %j", (bp, text) => expect(percentText(bp)).toBe(text));

  it("round-trips what it shows", () => {
    for (const bp of [0, 1, 10, 1205, 1250, 5000, 9999, 10000]) {
      expect(parsePercentBp(percentText(bp))).toBe(bp);
    }
  });
});
