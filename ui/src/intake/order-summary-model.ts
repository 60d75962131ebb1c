// The figures and texts of the order summary, worked out from the draft and its quote.
import { parseRupees } from "../shell/format/money";
import { draftLines, type OrderDraft } from "./order-draft";
import type { Quote, QuoteLine } from "../orders/records";

export const QUICK_DISCOUNT_PERCENTS = [5, 10, 20];

// percent of the subtotal, rounded to the nearest paisa, but never more than `largest`.
export function quickDiscountMinor(subtotal: number, percent: number, largest: number): number {
  return Math.min(Math.floor((subtotal * percent + 50) / 100), largest);
}

// The discount the core applied by its rules, apart from the one typed at the counter.
export const automaticDiscountMinor = (quote: Quote) =>
  quote.discountMinor - quote.manualDiscountMinor;

export function quotedLine(quote: Quote | null, garmentId: string, serviceId: string) {
  return quote?.lines.find(
    (line: QuoteLine) => line.garmentId === garmentId && line.serviceId === serviceId,
  );
}

export const discountTextValid = (text: string) => parseRupees(text) !== null;

// Why Save & Print cannot run yet, if the user needs telling.
export function saveBlockReason(draft: OrderDraft): string {
  if (draft.customer.name.trim() === "") return "Enter the customer name";
  if (draftLines(draft).length === 0) return "Add at least one garment";
  if (draft.quote) return "";
  if (draft.quoteFailure) return "The price could not be worked out. See the message above.";
  return "Working out the price…";
}

export function canSave(draft: OrderDraft, busy: boolean): boolean {
  return (
    !busy &&
    draft.quote !== null &&
    draftLines(draft).length > 0 &&
    draft.customer.name.trim() !== "" &&
    discountTextValid(draft.discount)
  );
}
