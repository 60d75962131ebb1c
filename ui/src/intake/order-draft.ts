// The order being entered at the counter. It outlives sign-in and lock on purpose: whoever signs
// in next finds the same customer, lines and request key.
import { newRequestKey } from "../shell/request-key";
import type { OrderInput, Quote } from "./records";

export interface DraftCustomer {
  name: string;
  phone: string;
  address: string;
  customerId?: string;
}

export interface OrderDraft {
  customer: DraftCustomer;
  quantities: Record<string, number>;
  priceOverrides: Record<string, number>;
  discount: string;
  quote: Quote | null;
  quoteFailure: string;
  requestKey: string;
  saveAttempted: boolean;
}

export function emptyDraft(): OrderDraft {
  return {
    customer: { name: "", phone: "", address: "" },
    quantities: {},
    priceOverrides: {},
    discount: "",
    quote: null,
    quoteFailure: "",
    requestKey: newRequestKey(),
    saveAttempted: false,
  };
}

const lineKey = (garmentId: string, serviceId: string) => `${garmentId}\u0000${serviceId}`;

export function draftLines(draft: OrderDraft) {
  return Object.entries(draft.quantities)
    .filter(([, quantity]) => quantity > 0)
    .map(([key, quantity]) => {
      const [garmentId, serviceId] = key.split("\u0000");
      return { key: lineKey(garmentId, serviceId), garmentId, serviceId, quantity };
    });
}

export function draftHasContent(draft: OrderDraft): boolean {
  const { name, phone, address } = draft.customer;
  return draftLines(draft).length > 0 || [name, phone, address].some((text) => text.trim() !== "");
}

// A rupee amount typed with at most two decimals, as paise; anything unreadable counts as 0.
function discountPaise(text: string): number {
  const match = /^\s*(\d+)(?:\.(\d{1,2}))?\s*$/.exec(text);
  if (!match) return 0;
  const paise = Number(match[1]) * 100 + Number((match[2] ?? "").padEnd(2, "0"));
  return Number.isSafeInteger(paise) ? paise : 0;
}

export function orderInputOf(draft: OrderDraft): OrderInput {
  const { name, phone, address, customerId } = draft.customer;
  const discount = discountPaise(draft.discount);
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
