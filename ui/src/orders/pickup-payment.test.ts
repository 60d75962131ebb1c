import { describe, expect, it } from "vitest";
import { formatInr, parseRupees, rupeeInputText } from "../shell/format/money";
import { IdempotencyKeeper } from "./idempotency-keeper";
import {
  NUMBER_TEXT,
  POSITIVE_PARTS,
  TICK_OR_AMOUNT,
  lastItemsText,
  pickupActionLabel,
  pickupFigures,
  pickupProblem,
  type PickupEntry,
} from "./pickup-payment";
import type { OrderLine, PaymentOrder } from "./payment-records";

const line = (
  itemId: string,
  lineTotalMinor: number,
  pieceCount: number,
  handed = 0,
): OrderLine => ({
  itemId,
  garment: "Shirt",
  service: "Dry Clean",
  quantity: pieceCount,
  lineTotalMinor,
  pieceCount,
  handedOverCount: handed,
});

// ₹500.00 of two lines, ₹200.00 paid: ₹300.00 due.
const ORDER: PaymentOrder = {
  orderId: "o-1",
  status: "received",
  totalMinor: 50000,
  paidMinor: 20000,
  balanceMinor: 30000,
  payments: [],
  lines: [line("a", 40000, 4), line("b", 10000, 1)],
};

const entry = (over: Partial<PickupEntry> = {}): PickupEntry => ({
  chosen: ["a", "b"],
  amountText: null,
  method: "cash",
  cashText: "",
  upiText: "",
  splitSaved: false,
  splitPending: false,
  ...over,
});

const problem = (over: Partial<PickupEntry>, order = ORDER) =>
  pickupProblem(order, entry(over), pickupFigures(order, entry(over)));
const label = (over: Partial<PickupEntry>, order = ORDER) =>
  pickupActionLabel(entry(over), pickupFigures(order, entry(over)));

describe("typed rupees", () => {
  it("reads whole rupees and up to two decimals, nothing else", () => {
    const cases: [string, number | null][] = [
      ["240", 24000],
      ["240.5", 24050],
      [" 240.05 ", 24005],
      ["", 0],
      ["240.505", null],
      ["1,000", null],
      ["-5", null],
      ["₹5", null],
    ];
    for (const [text, paise] of cases) expect([text, parseRupees(text)]).toEqual([text, paise]);
    expect(rupeeInputText(24050)).toBe("240.50");
  });
});

describe("IdempotencyKeeper", () => {
  it("keeps a key for the same text until rotated", () => {
    const keeper = new IdempotencyKeeper();
    const first = keeper.keyFor("[1]");
    expect(keeper.keyFor("[1]")).toBe(first);
    const other = keeper.keyFor("[2]");
    expect(other).not.toBe(first);
    keeper.rotate();
    expect(keeper.keyFor("[2]")).not.toBe(other);
  });
});

describe("the pickup form", () => {
  it("suggests the whole balance for the last items and a share otherwise", () => {
    expect(pickupFigures(ORDER, entry()).suggestedMinor).toBe(30000);
    // Line a is 4/5 of the value: 4/5 of ₹500.00 is ₹400.00, held to the ₹300.00 due.
    expect(pickupFigures(ORDER, entry({ chosen: ["a"] })).suggestedMinor).toBe(30000);
    expect(pickupFigures(ORDER, entry({ chosen: ["b"] })).suggestedMinor).toBe(10000);
    expect(pickupFigures(ORDER, entry({ chosen: [] })).suggestedMinor).toBe(0);
  });

  it("names the problem of what was entered", () => {
    const cases: [Partial<PickupEntry>, string][] = [
      [{}, ""],
      [{ amountText: "100" }, lastItemsText(20000)],
      [{ amountText: "240.505" }, NUMBER_TEXT],
      [{ amountText: "1,000" }, NUMBER_TEXT],
      [
        { amountText: "300.01" },
        `The amount cannot be more than the balance of ${formatInr(30000)}.`,
      ],
      [{ amountText: "", chosen: [] }, TICK_OR_AMOUNT],
      [{ method: "split" }, POSITIVE_PARTS],
      [{ method: "split", cashText: "x", upiText: "1" }, NUMBER_TEXT],
      [
        { method: "split", cashText: "200", upiText: "100.01" },
        `The combined amount cannot be more than the balance of ${formatInr(30000)}.`,
      ],
      [{ method: "split", cashText: "100", upiText: "100" }, lastItemsText(10000)],
      [{ method: "split", cashText: "200", upiText: "100" }, ""],
      [{ method: "split", splitSaved: true, chosen: [] }, TICK_OR_AMOUNT],
      [{ method: "split", splitPending: true }, ""],
    ];
    for (const [over, text] of cases) expect([over, problem(over)]).toEqual([over, text]);
  });

  it("lets an overpaid order go with an empty amount and never shows a negative balance", () => {
    const overpaid = { ...ORDER, paidMinor: 60000, balanceMinor: -10000 };
    expect(problem({ amountText: "" }, overpaid)).toBe("");
    expect(problem({}, overpaid)).toBe("");
    expect(problem({ amountText: "1" }, overpaid)).toBe(
      `The amount cannot be more than the balance of ${formatInr(0)}.`,
    );
  });

  it("labels the action by what it will do", () => {
    const cases: [Partial<PickupEntry>, string][] = [
      [{}, `Receive ${formatInr(30000)} and hand over 5 pieces`],
      [{ chosen: ["b"], amountText: "" }, "Hand over 1 piece"],
      [{ chosen: [], amountText: "20" }, `Receive ${formatInr(2000)}`],
      [{ chosen: [], amountText: "" }, "Hand over"],
      [
        { method: "split", cashText: "200", upiText: "100", chosen: [] },
        `Receive ${formatInr(20000)} Cash + ${formatInr(10000)} UPI`,
      ],
      [{ method: "split", splitSaved: true }, "Hand over 5 pieces"],
      [{ method: "split", splitPending: true }, "Retry Cash + UPI payment"],
    ];
    for (const [over, text] of cases) expect([over, label(over)]).toEqual([over, text]);
  });
});
