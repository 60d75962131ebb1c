// The shop's clock is India Standard Time, a fixed UTC+05:30 without daylight saving: the same
// clock the core uses for shop days and bill numbers. Date texts are checked here by hand because
// the browser's own parser rolls impossible dates over ("2025-02-30" becomes 2 March).

export const SHOP_OFFSET_MINUTES = 330;
export const SHOP_TIME_ZONE = "Asia/Kolkata";
const SHOP_OFFSET_MS = SHOP_OFFSET_MINUTES * 60_000;
export const DAY_MS = 86_400_000;

const DATE_PATTERN = /^(\d{4})-(\d{2})-(\d{2})$/;
const WALL_CLOCK_PATTERN = /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})$/;
const STORED_TIME_PATTERN =
  /^(\d{4})-(\d{2})-(\d{2})T(\d{2}):(\d{2})(?::(\d{2})(\.\d+)?)?(Z|[+-]\d{2}:\d{2})?$/i;

function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

// Milliseconds of the given parts read as UTC, or null when a part is out of its range.
function utcMillis(
  year: number,
  month: number,
  day: number,
  hour = 0,
  minute = 0,
  second = 0,
): number | null {
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return null;
  if (hour > 23 || minute > 59 || second > 59) return null;
  const date = new Date(0);
  date.setUTCFullYear(year, month - 1, day);
  date.setUTCHours(hour, minute, second, 0);
  return date.getTime();
}

// A shop date (YYYY-MM-DD) as the UTC midnight of that date, or null when it is no date.
export function parseShopDate(text: string): number | null {
  const parts = DATE_PATTERN.exec(text);
  if (!parts) return null;
  return utcMillis(Number(parts[1]), Number(parts[2]), Number(parts[3]));
}

// A shop wall-clock time (YYYY-MM-DDTHH:MM) read as if it were UTC, or null when it is no time.
export function parseWallClock(text: string): number | null {
  const parts = WALL_CLOCK_PATTERN.exec(text);
  if (!parts) return null;
  const [, year, month, day, hour, minute] = parts.map(Number);
  return utcMillis(year, month, day, hour, minute);
}

// A stored timestamp: RFC 3339, or SQLite's "YYYY-MM-DD HH:MM:SS" form, which is UTC.
export function parseStoredTime(text: string | null | undefined): number | null {
  if (!text) return null;
  const normalised = text.includes("T") ? text : text.replace(" ", "T") + "Z";
  const parts = STORED_TIME_PATTERN.exec(normalised);
  if (!parts) return null;
  const [, year, month, day, hour, minute, second, fraction, zone] = parts;
  const base = utcMillis(
    Number(year),
    Number(month),
    Number(day),
    Number(hour),
    Number(minute),
    Number(second ?? 0),
  );
  if (base === null) return null;
  let offsetMinutes = 0;
  if (zone && zone.toUpperCase() !== "Z") {
    const sign = zone.startsWith("-") ? -1 : 1;
    const [zoneHours, zoneMinutes] = zone.slice(1).split(":").map(Number);
    if (zoneHours > 23 || zoneMinutes > 59) return null;
    offsetMinutes = sign * (zoneHours * 60 + zoneMinutes);
  }
  const millis = fraction ? Math.floor(Number(fraction) * 1000) : 0;
  return base + millis - offsetMinutes * 60_000;
}

function isoDate(millis: number): string {
  return new Date(millis).toISOString().slice(0, 10);
}

export function toShopDate(instant: Date | number): string {
  const millis = typeof instant === "number" ? instant : instant.getTime();
  return isoDate(millis + SHOP_OFFSET_MS);
}

export function addDays(date: string, days: number): string {
  const midnight = parseShopDate(date);
  if (midnight === null) throw new RangeError(`Not a shop date: ${date}`);
  return isoDate(midnight + days * DAY_MS);
}

export const wallClockDate = (wallClock: string) => wallClock.slice(0, 10);
export const wallClockTime = (wallClock: string) => wallClock.slice(11, 16);
export const joinWallClock = (date: string, time: string) => `${date}T${time}`;

const dateTimeFormat = new Intl.DateTimeFormat("en-IN", {
  timeZone: SHOP_TIME_ZONE,
  day: "2-digit",
  month: "short",
  year: "numeric",
  hour: "numeric",
  minute: "2-digit",
  hour12: true,
});

const dateFormat = new Intl.DateTimeFormat("en-IN", {
  timeZone: SHOP_TIME_ZONE,
  day: "2-digit",
  month: "short",
  year: "numeric",
});

const NO_TIME = "—";

export function formatDateTime(stored: string | null | undefined): string {
  const millis = parseStoredTime(stored);
  return millis === null ? NO_TIME : dateTimeFormat.format(millis);
}

export function formatShopDate(date: string): string {
  const midnight = parseShopDate(date);
  return midnight === null ? NO_TIME : dateFormat.format(midnight - SHOP_OFFSET_MS);
}

export function formatWallClock(wallClock: string): string {
  const millis = parseWallClock(wallClock);
  return millis === null ? NO_TIME : dateTimeFormat.format(millis - SHOP_OFFSET_MS);
}
