// Where an order stands with its customer, from its status and how many of its pieces left the
// shop. The order rows and the order detail page read it alike.
import { addDays, formatShopDate, toShopDate } from "../shell/format/shop-time";

export type PickupState = "cancelled" | "collected" | "part" | "waiting";

export function pickupState(status: string, pieceCount: number, handedOver: number): PickupState {
  if (status === "cancelled") return "cancelled";
  if (status === "collected") return "collected";
  if (handedOver > 0 && handedOver < pieceCount) return "part";
  return "waiting";
}

const LABELS: Record<PickupState, string> = {
  cancelled: "Cancelled",
  collected: "Collected",
  part: "Part collected",
  waiting: "Not collected",
};

export const pickupStateLabel = (state: PickupState) => LABELS[state];

export const PICKUP_CHIP_CLASS: Record<PickupState, string> = {
  cancelled: "border-2 border-destructive text-destructive",
  collected: "border border-success text-success",
  part: "border border-dashed border-primary text-primary",
  waiting: "border border-accent text-accent-foreground",
};

export type Segment = "open" | "collected" | "all";

export const SEGMENTS: { value: Segment; label: string; empty: string }[] = [
  { value: "open", label: "Not collected", empty: "Every order has been collected." },
  { value: "collected", label: "Collected", empty: "No order has been collected yet." },
  { value: "all", label: "All", empty: "No orders yet." },
];

// Rows keep their order; a row joins the group before it only when received on the same shop day.
export function groupByShopDay<T extends { receivedAt: string }>(
  rows: readonly T[],
  shopDateOf: (stored: string) => string,
): { date: string; rows: T[] }[] {
  const groups: { date: string; rows: T[] }[] = [];
  for (const row of rows) {
    const date = shopDateOf(row.receivedAt);
    const last = groups[groups.length - 1];
    if (last && last.date === date) last.rows.push(row);
    else groups.push({ date, rows: [row] });
  }
  return groups;
}

export function todayShopDate(now: number = Date.now()): string {
  return toShopDate(now);
}

// Twelve digits: the date in small figures, then the day's sequence in large ones.
export function splitBillNumber(orderNumber: string): [string, string] | null {
  return /^[0-9]{12}$/.test(orderNumber) ? [orderNumber.slice(0, 8), orderNumber.slice(8)] : null;
}

// "Today" and "Yesterday" by the shop clock, any other day as the shop writes dates.
export function shopDayHeading(date: string, today: string): string {
  if (date === today) return "Today";
  if (date === addDays(today, -1)) return "Yesterday";
  return formatShopDate(date);
}
