import { afterEach, describe, expect, it, vi } from "vitest";
import { OUTSIDE_HOST_TEXT } from "../shell/counter-client";
import { platformDates } from "../shell/format/test-dates";
import {
  adjustInventory,
  createMachine,
  formatOfficeDate,
  keyLabel,
  listCustomers,
  listExpenses,
  listMachines,
  optionalText,
  parseMoneyText,
  parseQuantityText,
  shopMonthStart,
  shopToday,
} from "./office-client";

function installBridge() {
  const invoke = vi.fn(async () => null);
  vi.stubGlobal("window", { __TAVOLINE__: { invoke } });
  return invoke;
}

afterEach(() => vi.unstubAllGlobals());

describe("the office commands", () => {
  it("send their defaults, and leave undefined fields out", async () => {
    const invoke = installBridge();
    await listMachines();
    await listCustomers();
    await listExpenses();
    await createMachine({ name: "Washer 1", machineType: "Washer", capacity: optionalText("  ") });
    await adjustInventory({
      itemId: "i-1",
      transactionType: "stock_out",
      changeQuantity: -2,
      reason: "Used in the shop",
    });
    expect(invoke.mock.calls).toEqual([
      ["counter_list_machines", {}],
      ["counter_list_customers", { search: "", offset: 0, limit: 50 }],
      ["counter_list_expenses", { filter: {} }],
      ["counter_create_machine", { input: { name: "Washer 1", machineType: "Washer" } }],
      [
        "counter_adjust_inventory",
        {
          input: {
            itemId: "i-1",
            transactionType: "stock_out",
            changeQuantity: -2,
            reason: "Used in the shop",
          },
        },
      ],
    ]);
    // The bridge sends JSON: an undefined key never reaches the core.
    const sent = (invoke.mock.calls[3] as unknown[])[1];
    expect(JSON.stringify(sent)).toBe('{"input":{"name":"Washer 1","machineType":"Washer"}}');
  });

  it("fail outside the host before sending anything", async () => {
    vi.stubGlobal("window", {});
    await expect(listMachines()).rejects.toThrow(OUTSIDE_HOST_TEXT);
  });
});

describe("the shop dates", () => {
  it.each([
    ["2026-01-31T18:29:59Z", "2026-01-31", "2026-01-01"],
    ["2026-01-31T18:30:00Z", "2026-02-01", "2026-02-01"],
    ["2026-03-10T18:29:59Z", "2026-03-10", "2026-03-01"],
    ["2026-12-31T18:30:00Z", "2027-01-01", "2027-01-01"],
  ])("at %s the shop date is %s and its month starts on %s", (moment, today, monthStart) => {
    expect(shopToday(new Date(moment))).toBe(today);
    expect(shopMonthStart(new Date(moment))).toBe(monthStart);
  });

  it.each([
    [null, "—"],
    [undefined, "—"],
    ["", "—"],
    ["next week", "—"],
    ["2026-02-30", "—"],
    ["2026-01-31", "31 Jan 2026"],
    // A stored UTC time shows the shop day it falls on.
    ["2026-01-31T18:29:59+00:00", "31 Jan 2026"],
    ["2026-01-31T18:30:00.123+00:00", "01 Feb 2026"],
  ])("formatOfficeDate(%j) is %s", (text, shown) => {
    expect(formatOfficeDate(text)).toBe(platformDates(shown));
  });
});

describe("the texts", () => {
  it.each([
    ["   ", undefined],
    ["", undefined],
    [undefined, undefined],
    ["  12 kg ", "12 kg"],
    ["a\nb", "a\nb"],
  ])("optionalText(%j) is %j", (text, sent) => {
    expect(optionalText(text)).toBe(sent);
  });

  it.each([
    ["quality_check", "Quality check"],
    ["ready", "Ready"],
    ["bank_transfer", "Bank transfer"],
  ])("keyLabel(%s) is %s", (key, label) => {
    expect(keyLabel(key)).toBe(label);
  });
});

describe("the typed numbers", () => {
  it.each([
    ["", true, 0],
    ["", false, null],
    ["  ", false, null],
    ["0", true, 0],
    ["0", false, null],
    ["0.000", false, null],
    ["0.5", false, 0.5],
    [" 2.125 ", false, 2.125],
    ["1000000", false, 1000000],
    ["9999999", false, 9999999],
    ["10000000", false, null],
    ["1,000", false, null],
    [".5", false, null],
    ["2.", false, null],
    ["0.0005", false, null],
    ["-2", false, null],
    ["+2", true, null],
    ["1e3", false, null],
  ])("parseQuantityText(%j, zero %s) is %j", (text, zero, value) => {
    expect(parseQuantityText(text, zero)).toBe(value);
  });

  it.each([
    ["", 0],
    ["  ", 0],
    ["0", 0],
    ["250", 25000],
    ["250.5", 25050],
    [" 250.50 ", 25050],
    ["120.5", 12050],
    ["0.29", 29],
    ["999999999999.99", 99999999999999],
    ["250.505", null],
    ["₹250", null],
    ["-250", null],
    ["1,000", null],
    [".5", null],
    ["5.", null],
    ["1000000000000", null],
  ])("parseMoneyText(%j) is %j", (text, paise) => {
    expect(parseMoneyText(text)).toBe(paise);
  });
});
