// Sales periods are pairs of shop wall-clock times with an exclusive end; their length is
// measured with both ends read as UTC, so it may be fractional.
import { addDays, DAY_MS, parseWallClock, toShopDate } from "./shop-time";

export interface SalesPeriod {
  from: string;
  to: string;
}

export type SalesPreset = "today" | "yesterday" | "last7" | "month";
export type SeriesBucket = "hour" | "day" | "month";

const LONGEST_DAYS: Record<SeriesBucket, number> = { hour: 31, day: 366, month: 3660 };
const LONGEST_PERIOD_DAYS = 3660;
const BUCKETS: SeriesBucket[] = ["hour", "day", "month"];
export const MONTH_NAMES = [
  "Jan",
  "Feb",
  "Mar",
  "Apr",
  "May",
  "Jun",
  "Jul",
  "Aug",
  "Sep",
  "Oct",
  "Nov",
  "Dec",
];

const midnightOf = (date: string) => `${date}T00:00`;

function nextMonthStart(date: string): string {
  const year = Number(date.slice(0, 4));
  const month = Number(date.slice(5, 7));
  const [nextYear, nextMonth] = month === 12 ? [year + 1, 1] : [year, month + 1];
  return `${String(nextYear).padStart(4, "0")}-${String(nextMonth).padStart(2, "0")}-01`;
}

export function presetRange(preset: SalesPreset, now: Date | number): SalesPeriod {
  const today = toShopDate(now);
  const [start, end] = {
    today: () => [today, addDays(today, 1)],
    yesterday: () => [addDays(today, -1), today],
    last7: () => [addDays(today, -6), addDays(today, 1)],
    month: () => [today.slice(0, 8) + "01", nextMonthStart(today)],
  }[preset]();
  return { from: midnightOf(start), to: midnightOf(end) };
}

export function lastDaysRange(lastDate: string, days: number): SalesPeriod {
  return { from: midnightOf(addDays(lastDate, 1 - days)), to: midnightOf(addDays(lastDate, 1)) };
}

function lengthInDays(period: SalesPeriod): number | null {
  const from = parseWallClock(period.from);
  const to = parseWallClock(period.to);
  return from === null || to === null ? null : (to - from) / DAY_MS;
}

export function checkSalesRange(period: SalesPeriod): string | undefined {
  const length = lengthInDays(period);
  if (length === null) return "Choose a start and an end date and time.";
  if (length <= 0) return "The end must be after the start.";
  if (length > LONGEST_PERIOD_DAYS) return "Choose a range of at most 10 years.";
  return undefined;
}

export function defaultBucket(period: SalesPeriod): SeriesBucket {
  const length = lengthInDays(period) ?? Infinity;
  if (length <= 2) return "hour";
  if (length <= 92) return "day";
  return "month";
}

export function allowedBuckets(period: SalesPeriod): SeriesBucket[] {
  if (checkSalesRange(period) !== undefined) return [];
  const length = lengthInDays(period)!;
  return BUCKETS.filter((bucket) => LONGEST_DAYS[bucket] >= length);
}

function labelParts(start: string) {
  const month = MONTH_NAMES[Number(start.slice(5, 7)) - 1];
  const hour = Number(start.slice(11, 13));
  const hourLabel = `${hour % 12 === 0 ? 12 : hour % 12} ${hour < 12 ? "am" : "pm"}`;
  const dayLabel = `${Number(start.slice(8, 10))} ${month}`;
  return { year: start.slice(0, 4), month, dayLabel, hourLabel };
}

export function bucketLabel(start: string, bucket: SeriesBucket): string {
  const parts = labelParts(start);
  if (bucket === "month") return `${parts.month} ${parts.year}`;
  if (bucket === "day") return parts.dayLabel;
  return `${parts.dayLabel}, ${parts.hourLabel}`;
}

export function axisLabel(start: string, bucket: SeriesBucket): string {
  const parts = labelParts(start);
  if (bucket === "month") return parts.month;
  if (bucket === "day") return parts.dayLabel;
  return parts.hourLabel;
}
