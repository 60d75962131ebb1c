// The administrator's insight commands as the Dashboard and Sales screens call them. Each goes
// through the one guarded call, so outside the program's window it fails before reaching anything.
import { callCounter } from "../shell/counter-client";
import type {
  DashboardOverview,
  SalesFilter,
  SalesOrderRecord,
  SalesPage,
  SalesSeries,
  SalesSummary,
  SalesTransactionRecord,
  SeriesBucket,
  StaffOption,
} from "./records";

export type * from "./records";

export const SALES_PAGE_SIZE = 25;

export const dashboardOverview = () => callCounter<DashboardOverview>("counter_dashboard_overview");

export const salesSummary = (filter: SalesFilter) =>
  callCounter<SalesSummary>("counter_sales_summary", { filter });

export const salesSeries = (filter: SalesFilter, bucket: SeriesBucket) =>
  callCounter<SalesSeries>("counter_sales_series", { filter, bucket });

export const salesOrders = (filter: SalesFilter, offset = 0, limit = SALES_PAGE_SIZE) =>
  callCounter<SalesPage<SalesOrderRecord>>("counter_sales_orders", { filter, offset, limit });

export const salesTransactions = (filter: SalesFilter, offset = 0, limit = SALES_PAGE_SIZE) =>
  callCounter<SalesPage<SalesTransactionRecord>>("counter_sales_transactions", {
    filter,
    offset,
    limit,
  });

export const salesStaffOptions = () => callCounter<StaffOption[]>("counter_sales_staff_options");
