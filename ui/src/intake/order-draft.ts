// The order being entered at the counter. It outlives sign-in and lock on purpose: whoever signs
// in next finds the same customer, lines and request key.
import { parseRupees } from "../shell/format/money";
import { newRequestKey } from "../shell/request-key";
import type { OrderInput, Quote } from "../orders/records";

export interface DraftCustomer {
  name: string;
  phone: string;
  address: string;
  customerId?: string;
  // The address shown is the picked customer's saved one, and is not to be typed over.
  addressLocked: boolean;
}

export interface OrderDraft {
  customer: DraftCustomer;
  // Quantities by line key, in the order the keys were first added.
  quantities: Record<string, number>;
  // Bill prices in paise by line key.
  priceOverrides: Record<string, number>;
  // The extra discount as typed, in rupees.
  discount: string;
  // The quote of the draft as it now stands: shown, and sent as reviewed by the save.
  quote: Quote | null;
  quoteFailure: string;
  requestKey: string;
  // Set once a save was tried with the request key: from then on the key stays until a save
  // succeeds or the order is thrown away, so a retry can never make a second order.
  saveAttempted: boolean;
  // Raised to ask for a fresh quote of an unchanged draft.
  quoteRetry: number;
}

export const EMPTY_CUSTOMER: DraftCustomer = {
  name: "",
  phone: "",
  address: "",
  addressLocked: false,
};

export function emptyDraft(): OrderDraft {
  return {
    customer: EMPTY_CUSTOMER,
    quantities: {},
    priceOverrides: {},
    discount: "",
    quote: null,
    quoteFailure: "",
    requestKey: newRequestKey(),
    saveAttempted: false,
    quoteRetry: 0,
  };
}

export const lineKey = (garmentId: string, serviceId: string) => `${garmentId}|${serviceId}`;

export interface DraftLine {
  key: string;
  garmentId: string;
  serviceId: string;
  quantity: number;
}

export function draftLines(draft: OrderDraft): DraftLine[] {
  return Object.entries(draft.quantities)
    .filter(([, quantity]) => quantity > 0)
    .map(([key, quantity]) => {
      const bar = key.indexOf("|");
      return { key, garmentId: key.slice(0, bar), serviceId: key.slice(bar + 1), quantity };
    });
}

// What "Clear order" would throw away: a line, or a name or phone as typed.
export function draftHasContent(draft: OrderDraft): boolean {
  const { name, phone } = draft.customer;
  return draftLines(draft).length > 0 || name !== "" || phone !== "";
}

// An order worth coming back to: a line, or a customer field with more than blanks in it. An
// address typed first counts; a stray space does not.
export function draftInProgress(draft: OrderDraft): boolean {
  const { name, phone, address } = draft.customer;
  return draftLines(draft).length > 0 || [name, phone, address].some((text) => text.trim() !== "");
}

// One more piece of the pair; a new pair goes to the end.
export function addPiece(draft: OrderDraft, key: string): OrderDraft {
  return {
    ...draft,
    quantities: { ...draft.quantities, [key]: (draft.quantities[key] ?? 0) + 1 },
  };
}

// A whole number above 0 replaces the quantity; anything else takes the line and its price away.
export function setQuantity(draft: OrderDraft, key: string, quantity: number): OrderDraft {
  if (Number.isInteger(quantity) && quantity > 0) {
    return { ...draft, quantities: { ...draft.quantities, [key]: quantity } };
  }
  return removeLine(draft, key);
}

export function removeLine(draft: OrderDraft, key: string): OrderDraft {
  const quantities = { ...draft.quantities };
  const priceOverrides = { ...draft.priceOverrides };
  delete quantities[key];
  delete priceOverrides[key];
  return { ...draft, quantities, priceOverrides };
}

// The list price itself is no override: the line goes back to the rate card.
export function setLinePrice(
  draft: OrderDraft,
  key: string,
  paise: number,
  listPaise: number,
): OrderDraft {
  const priceOverrides = { ...draft.priceOverrides };
  if (paise === listPaise) delete priceOverrides[key];
  else priceOverrides[key] = paise;
  return { ...draft, priceOverrides };
}

// A new discount is a new order for the core, so it gets a new key, unless a save was already
// tried with the old one: that save may have gone through.
export function setDiscountText(draft: OrderDraft, text: string): OrderDraft {
  return {
    ...draft,
    discount: text,
    requestKey: draft.saveAttempted ? draft.requestKey : newRequestKey(),
  };
}

// The extra discount to send: a text that is not an amount counts as none here (the save stays
// disabled while it is shown).
export function manualDiscountOf(draft: OrderDraft): number {
  const paise = parseRupees(draft.discount);
  return paise !== null && paise > 0 ? paise : 0;
}

export function orderInputOf(draft: OrderDraft): OrderInput {
  const { name, phone, address, customerId } = draft.customer;
  const discount = manualDiscountOf(draft);
  return {
    customer: {
      name,
      phone,
      ...(customerId ? { customerId } : {}),
      ...(address.trim() ? { address: address.trim() } : {}),
    },
    items: draftLines(draft).map((line) => ({
      garmentId: line.garmentId,
      serviceId: line.serviceId,
      quantity: line.quantity,
      ...(line.key in draft.priceOverrides
        ? { unitPriceOverrideMinor: draft.priceOverrides[line.key] }
        : {}),
    })),
    ...(discount > 0 ? { manualDiscountMinor: discount } : {}),
  };
}

// What a quote depends on; a change of it makes the shown quote stale. A new discount text of
// the same amount changes nothing.
export function quoteSignature(draft: OrderDraft, accountId: string | null): string {
  return JSON.stringify([accountId, orderInputOf(draft), draft.customer, draft.quoteRetry]);
}
