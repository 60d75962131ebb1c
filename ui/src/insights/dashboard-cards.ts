// What each dashboard card says, worked out from the overview alone so it can be checked by value.
import { countLabel } from "../shell/format/labels";
import { formatInr } from "../shell/format/money";
import type { StatTone } from "../shell/widgets/StatCard";
import type { DashboardOverview, SalesSummary } from "./records";
import type { SalesInitialView } from "./sales-view";

export interface DashboardCard {
  label: string;
  value: string;
  hint?: string;
  tone: StatTone;
  // The Sales screen's period and table that pressing the card opens; none: not pressable.
  opens?: SalesInitialView;
}

const piecesHint = (summary: SalesSummary) =>
  `${countLabel(summary.pieces, "piece")} · see customers`;

// Profit is the core's when it computed one; otherwise the month's money in less its expenses.
export function monthProfit(month: SalesSummary): number {
  return month.profitMinor ?? month.netCollectedMinor - month.expensesMinor;
}

export function dashboardCards(overview: DashboardOverview): {
  today: DashboardCard[];
  month: DashboardCard[];
} {
  const { today, monthToDate: month, receivable } = overview;
  const owed = receivable.minor > 0;
  const profit = monthProfit(month);
  return {
    today: [
      {
        label: "Orders",
        value: String(today.orders),
        hint: piecesHint(today),
        tone: "neutral",
        opens: { preset: "today", tab: "orders" },
      },
      {
        label: "Billed",
        value: formatInr(today.netBilledMinor),
        hint:
          today.discountMinor > 0 ? `${formatInr(today.discountMinor)} discount given` : undefined,
        tone: "neutral",
      },
      {
        label: "Collected",
        value: formatInr(today.netCollectedMinor),
        hint:
          today.refundedMinor > 0
            ? `After ${formatInr(today.refundedMinor)} refunded`
            : "See who paid",
        tone: "good",
        opens: { preset: "today", tab: "transactions" },
      },
      {
        label: "To collect",
        value: formatInr(receivable.minor),
        hint: owed ? `${countLabel(receivable.orders, "order")} with a balance` : "Nothing owed",
        tone: owed ? "warn" : "neutral",
      },
      {
        label: "Low stock",
        value: String(overview.lowStockCount),
        hint: "Inventory items at or below minimum",
        tone: overview.lowStockCount > 0 ? "warn" : "neutral",
      },
    ],
    month: [
      {
        label: "Orders",
        value: String(month.orders),
        hint: piecesHint(month),
        tone: "neutral",
        opens: { preset: "month", tab: "orders" },
      },
      { label: "Billed", value: formatInr(month.netBilledMinor), tone: "neutral" },
      {
        label: "Collected",
        value: formatInr(month.netCollectedMinor),
        hint: "See who paid",
        tone: "good",
        opens: { preset: "month", tab: "transactions" },
      },
      { label: "Expenses", value: formatInr(month.expensesMinor), tone: "neutral" },
      {
        label: "Profit",
        value: formatInr(profit),
        hint: "Collected minus expenses",
        tone: profit < 0 ? "bad" : "good",
      },
    ],
  };
}
