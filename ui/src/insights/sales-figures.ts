// The Sales screen's figure cards and breakdown rows as texts, from one summary reply.
import type { StatTone } from "../shell/widgets/StatCard";
import { countLabel, methodLabel } from "../shell/format/labels";
import { formatInr } from "../shell/format/money";
import type { MethodSales, SalesSummary, ServiceSales, StaffSales } from "./records";

export interface FigureCard {
  label: string;
  value: string;
  hint?: string;
  tone: StatTone;
}

const NO_PROFIT = "—";

export function salesCards(summary: SalesSummary): FigureCard[] {
  const profit = summary.profitMinor;
  return [
    {
      label: "Orders",
      value: String(summary.orders),
      hint: countLabel(summary.pieces, "piece"),
      tone: "neutral",
    },
    {
      label: "Billed",
      value: formatInr(summary.netBilledMinor),
      hint: `Average ${formatInr(summary.averageOrderMinor)} per order`,
      tone: "neutral",
    },
    { label: "Discounts", value: formatInr(summary.discountMinor), tone: "neutral" },
    {
      label: "Collected",
      value: formatInr(summary.netCollectedMinor),
      hint: "Payments taken",
      tone: "good",
    },
    {
      label: "Expenses",
      value: formatInr(summary.expensesMinor),
      hint: "By day of the expense",
      tone: "neutral",
    },
    profit === null
      ? {
          label: "Profit",
          value: NO_PROFIT,
          hint: "Not shown while filters are on",
          tone: "neutral",
        }
      : {
          label: "Profit",
          value: formatInr(profit),
          hint: "Collected minus expenses",
          tone: profit < 0 ? "bad" : "neutral",
        },
  ];
}

export interface BreakdownRow {
  key: string;
  name: string;
  detail: string;
  value: string;
}

export function methodRows(rows: MethodSales[]): BreakdownRow[] {
  return rows.map((row) => ({
    key: row.method,
    name: methodLabel(row.method),
    detail: countLabel(row.payments, "payment"),
    value:
      formatInr(row.collectedMinor) +
      (row.refundedMinor > 0 ? ` (${formatInr(row.refundedMinor)} back)` : ""),
  }));
}

export function staffRows(rows: StaffSales[]): BreakdownRow[] {
  return rows.map((row) => ({
    key: row.staffId,
    name: row.name ?? "Former account",
    detail: `${countLabel(row.orders, "order")}, ${formatInr(row.netBilledMinor)} billed`,
    value: formatInr(row.collectedMinor - row.refundedMinor),
  }));
}

export function serviceRows(rows: ServiceSales[]): BreakdownRow[] {
  return rows.map((row) => ({
    key: row.service,
    name: row.service,
    detail: `${countLabel(row.pieces, "piece")}, before discount`,
    value: formatInr(row.amountMinor),
  }));
}
