// The figures and texts of the pickup form, worked out from the order shown and what the user
// entered. Pure, so that every rule is tested without a page.
import { formatInr, parseRupees } from "../shell/format/money";
import type { OrderLine, PaymentOrder } from "./payment-records";

export const PICKUP_METHODS = [
  { value: "cash", label: "Cash" },
  { value: "upi", label: "UPI" },
  { value: "card", label: "Card" },
  { value: "other", label: "Other" },
  { value: "split", label: "Cash + UPI" },
] as const;

export const NUMBER_TEXT = "Enter the amount as a number such as 240 or 240.50.";
export const TICK_OR_AMOUNT = "Tick what the customer is taking, or enter an amount.";
export const POSITIVE_PARTS = "Enter a positive Cash amount and a positive UPI amount.";
export const lastItemsText = (more: number) =>
  `These are the last items: take the whole balance first (${formatInr(more)} more).`;

export const remainingPieces = (line: OrderLine) =>
  Math.max(0, line.pieceCount - line.handedOverCount);

export const linesToHandOver = (order: PaymentOrder) =>
  order.lines.filter((line) => remainingPieces(line) > 0).map((line) => line.itemId);

export const pieceCountLabel = (count: number) => `${count} ${count === 1 ? "piece" : "pieces"}`;

export interface PickupEntry {
  chosen: readonly string[];
  amountText: string | null;
  method: string;
  cashText: string;
  upiText: string;
  splitSaved: boolean;
  splitPending: boolean;
}

export interface PickupFigures {
  chosenPieces: number;
  lastItems: boolean;
  suggestedMinor: number;
  singleMinor: number | null;
  splitActive: boolean;
  cashMinor: number | null;
  upiMinor: number | null;
  combinedMinor: number;
  balanceAfterMinor: number;
  takeMinor: number;
}

function suggestedAmount(order: PaymentOrder, chosen: readonly string[], lastItems: boolean) {
  const balance = order.balanceMinor;
  if (balance <= 0 || chosen.length === 0) return 0;
  if (lastItems) return balance;
  const allValue = order.lines.reduce((sum, line) => sum + line.lineTotalMinor, 0);
  if (allValue === 0) return 0;
  const chosenValue = order.lines
    .filter((line) => chosen.includes(line.itemId) && line.pieceCount > 0)
    .reduce(
      (sum, line) => sum + (line.lineTotalMinor * remainingPieces(line)) / line.pieceCount,
      0,
    );
  return Math.min(balance, Math.floor((chosenValue * order.totalMinor) / allValue + 0.5));
}

export function pickupFigures(order: PaymentOrder, entry: PickupEntry): PickupFigures {
  const chosenLines = order.lines.filter((line) => entry.chosen.includes(line.itemId));
  const chosenPieces = chosenLines.reduce((sum, line) => sum + remainingPieces(line), 0);
  const allRemaining = order.lines.reduce((sum, line) => sum + remainingPieces(line), 0);
  const lastItems = chosenPieces > 0 && chosenPieces === allRemaining;
  const suggestedMinor = suggestedAmount(order, entry.chosen, lastItems);
  const singleMinor = entry.amountText === null ? suggestedMinor : parseRupees(entry.amountText);
  const splitActive = entry.method === "split" && !entry.splitSaved;
  const cashMinor = parseRupees(entry.cashText);
  const upiMinor = parseRupees(entry.upiText);
  const combinedMinor = cashMinor !== null && upiMinor !== null ? cashMinor + upiMinor : 0;
  const balanceAfterMinor = Math.max(0, order.balanceMinor - combinedMinor);
  const takeMinor = splitActive ? combinedMinor : entry.method === "split" ? 0 : (singleMinor ?? 0);
  return {
    chosenPieces,
    lastItems,
    suggestedMinor,
    singleMinor,
    splitActive,
    cashMinor,
    upiMinor,
    combinedMinor,
    balanceAfterMinor,
    takeMinor,
  };
}

// "" when the action may run.
export function pickupProblem(order: PaymentOrder, entry: PickupEntry, f: PickupFigures): string {
  if (entry.splitPending) return "";
  const balance = order.balanceMinor;
  if (entry.splitSaved && entry.method === "split") {
    if (f.chosenPieces === 0) return TICK_OR_AMOUNT;
    if (f.lastItems && balance > 0) return lastItemsText(balance);
    return "";
  }
  if (f.splitActive) {
    if (f.cashMinor === null || f.upiMinor === null) return NUMBER_TEXT;
    if (f.cashMinor <= 0 || f.upiMinor <= 0) return POSITIVE_PARTS;
    if (f.combinedMinor > balance) {
      return `The combined amount cannot be more than the balance of ${formatInr(balance)}.`;
    }
    if (f.lastItems && balance - f.combinedMinor > 0) {
      return lastItemsText(balance - f.combinedMinor);
    }
    return "";
  }
  if (f.singleMinor === null) return NUMBER_TEXT;
  // Compared with the balance floored at 0: an overpaid order can still be handed over with an
  // empty amount, and the message never shows a negative balance.
  const due = Math.max(0, balance);
  if (f.singleMinor > due) {
    return `The amount cannot be more than the balance of ${formatInr(due)}.`;
  }
  if (f.singleMinor === 0 && f.chosenPieces === 0) return TICK_OR_AMOUNT;
  if (f.lastItems && balance - f.singleMinor > 0) return lastItemsText(balance - f.singleMinor);
  return "";
}

export function pickupActionLabel(entry: PickupEntry, f: PickupFigures): string {
  if (entry.splitPending) return "Retry Cash + UPI payment";
  let receive = "";
  if (f.splitActive) {
    if (f.cashMinor !== null && f.upiMinor !== null && f.cashMinor > 0 && f.upiMinor > 0) {
      receive = `Receive ${formatInr(f.cashMinor)} Cash + ${formatInr(f.upiMinor)} UPI`;
    }
  } else if (entry.method !== "split" && f.takeMinor > 0) {
    receive = `Receive ${formatInr(f.takeMinor)}`;
  }
  const pieces = f.chosenPieces > 0 ? pieceCountLabel(f.chosenPieces) : "";
  if (receive && pieces) return `${receive} and hand over ${pieces}`;
  if (receive) return receive;
  if (pieces) return `Hand over ${pieces}`;
  return "Hand over";
}

// After a failure of these the split request will never be recorded, so its key is let go.
export const FINAL_SPLIT_MESSAGES = [
  "The split payment cannot exceed the outstanding balance.",
  "Payments cannot be added to a cancelled order.",
  "Payments cannot be added to a trashed order.",
  "Order not found.",
];
