// The one rupee formatter: money travels as integer paise and is divided only for display.
const inr = new Intl.NumberFormat("en-IN", {
  style: "currency",
  currency: "INR",
  minimumFractionDigits: 2,
  maximumFractionDigits: 2,
});

export function formatInr(paise: number): string {
  const rupees = paise / 100;
  // A computed -0 would otherwise show as "-₹0.00".
  return inr.format(rupees === 0 ? 0 : rupees);
}

// Rupees as typed: blank is 0; otherwise 1 to 12 digits, optionally "." and 1 or 2 digits
// (50.5 gives 5050). Anything else gives null.
export function parseRupees(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return 0;
  const match = /^(\d{1,12})(?:\.(\d{1,2}))?$/.exec(trimmed);
  if (!match) return null;
  return Number(match[1]) * 100 + Number((match[2] ?? "").padEnd(2, "0"));
}

// Paise as rupees with two decimals and no grouping, for an input field (7 gives 0.07).
export function rupeeInputText(paise: number): string {
  const sign = paise < 0 ? "-" : "";
  const magnitude = Math.abs(paise);
  return `${sign}${Math.floor(magnitude / 100)}.${String(magnitude % 100).padStart(2, "0")}`;
}

// A percentage as typed, in basis points: 1 to 3 digits, optionally "." and 1 or 2 digits, at
// most 100 (12.5 gives 1250). Anything else, blank included, gives null.
export function parsePercentBp(text: string): number | null {
  const match = /^(\d{1,3})(?:\.(\d{1,2}))?$/.exec(text.trim());
  if (!match) return null;
  const bp = Number(match[1]) * 100 + Number((match[2] ?? "").padEnd(2, "0"));
  return bp <= 10000 ? bp : null;
}

// Basis points as the shortest percent text: 1200 gives 12, 1250 gives 12.5, 1205 gives 12.05.
export function percentText(bp: number): string {
  const whole = Math.floor(bp / 100);
  const hundredths = bp % 100;
  if (hundredths === 0) return String(whole);
  if (hundredths % 10 === 0) return `${whole}.${hundredths / 10}`;
  return `${whole}.${String(hundredths).padStart(2, "0")}`;
}
