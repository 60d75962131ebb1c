// For the tests: the platform's en-IN rules join day, month and year with a space under a recent
// ICU (05 Jan 2025) and with hyphens under Debian bookworm's ICU 72 (05-Jan-2025), which both the
// desktop window and Debian's Node.js use. The tables are written with spaces; this gives the
// platform's form of each "DD Mon YYYY" in them.
const separator =
  new Intl.DateTimeFormat("en-IN", { day: "2-digit", month: "short", year: "numeric" })
    .formatToParts(0)
    .find((part) => part.type === "literal")?.value ?? " ";

export function platformDates(text: string): string {
  return text.replace(/\b(\d{2}) ([A-Z][a-z]{2}) (\d{4})\b/g, `$1${separator}$2${separator}$3`);
}
