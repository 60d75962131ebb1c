import { addDays, formatShopDate, parseStoredTime, toShopDate } from "./shop-time";

const METHOD_LABELS: Record<string, string> = {
  cash: "Cash",
  upi: "UPI",
  card: "Card",
  bank_transfer: "Bank transfer",
  credit: "Credit (older orders)",
  other: "Other",
};

export function methodLabel(method: string): string {
  return Object.hasOwn(METHOD_LABELS, method) ? METHOD_LABELS[method] : method;
}

export function countLabel(count: number, word: string): string {
  return `${count} ${word}${count === 1 ? "" : "s"}`;
}

export function dayHeading(date: string, today: string): string {
  if (date === today) return "Today";
  if (date === addDays(today, -1)) return "Yesterday";
  return formatShopDate(date);
}

export interface ShopDayGroup<T> {
  date: string;
  heading: string;
  orders: T[];
}

// Consecutive orders of the same shop day share a group; a day that comes back later in the list
// starts a group of its own, so the list's order is kept.
export function groupByShopDay<T extends { receivedAt: string }>(
  orders: T[],
  today: string,
): ShopDayGroup<T>[] {
  const groups: ShopDayGroup<T>[] = [];
  for (const order of orders) {
    const received = parseStoredTime(order.receivedAt);
    const date = received === null ? "" : toShopDate(received);
    const last = groups[groups.length - 1];
    if (last && last.date === date) {
      last.orders.push(order);
    } else {
      groups.push({ date, heading: dayHeading(date, today), orders: [order] });
    }
  }
  return groups;
}
