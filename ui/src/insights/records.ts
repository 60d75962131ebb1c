// The sales reports, the dashboard and the daily report as the core sends them. Money is integer
// paise; times are the stored RFC 3339 texts; a missing text (and a profit not computed) is null.
import type { SalesPeriod, SeriesBucket } from "../shell/format/sales-periods";

export type { SeriesBucket } from "../shell/format/sales-periods";

// Keys left undefined are not sent; the core then applies its defaults.
export interface SalesFilter extends SalesPeriod {
  paymentMethods?: string[];
  statuses?: string[];
  staffId?: string;
  search?: string;
  discountedOnly?: boolean;
  includeCancelled?: boolean;
}

export interface SalesTotals {
  orders: number;
  pieces: number;
  grossMinor: number;
  discountMinor: number;
  netBilledMinor: number;
  collectedMinor: number;
  refundedMinor: number;
  advanceCollectedMinor: number;
  balanceCollectedMinor: number;
  advanceRefundedMinor: number;
  balanceRefundedMinor: number;
}

export interface MethodSales {
  method: string;
  collectedMinor: number;
  refundedMinor: number;
  payments: number;
}

export interface StatusSales {
  status: string;
  orders: number;
  netBilledMinor: number;
}

export interface StaffSales {
  staffId: string;
  name: string | null;
  orders: number;
  netBilledMinor: number;
  collectedMinor: number;
  refundedMinor: number;
}

export interface ServiceSales {
  service: string;
  pieces: number;
  amountMinor: number;
}

export interface SalesSummary extends SalesTotals {
  averageOrderMinor: number;
  netCollectedMinor: number;
  cancelledCount: number;
  cancelledMinor: number;
  expensesMinor: number;
  profitMinor: number | null;
  byMethod: MethodSales[];
  byStatus: StatusSales[];
  byStaff: StaffSales[];
  byService: ServiceSales[];
}

// `bucket` is the point's key in shop time: YYYY-MM, YYYY-MM-DD or YYYY-MM-DDTHH:00.
export interface SalesSeriesPoint extends SalesTotals {
  bucket: string;
}

export interface SalesSeries {
  bucket: SeriesBucket;
  points: SalesSeriesPoint[];
}

export interface SalesOrderRecord {
  id: string;
  orderNumber: string;
  receivedAt: string;
  customerName: string;
  customerPhone: string;
  status: string;
  pieceCount: number;
  grossMinor: number;
  discountMinor: number;
  totalMinor: number;
  paidMinor: number;
  balanceMinor: number;
  methods: string[];
  staffId: string | null;
  staffName: string | null;
  cancelledAt: string | null;
}

export interface SalesTransactionRecord {
  id: string;
  kind: "payment" | "refund";
  at: string;
  amountMinor: number;
  method: string;
  reference: string | null;
  orderId: string;
  orderNumber: string;
  customerName: string;
  customerPhone: string;
  orderStatus: string;
  staffId: string;
  staffName: string | null;
  voidedByName: string | null;
  voidReason: string | null;
}

// One page of a sales list, with the number of matching rows over all pages.
export interface SalesPage<Item> {
  items: Item[];
  total: number;
}

export interface StaffOption {
  id: string;
  fullName: string;
}

export interface DashboardQueue {
  received: number;
  inProcess: number;
  ready: number;
}

export interface ReceivableTotal {
  orders: number;
  minor: number;
}

export interface WaitingOrder {
  id: string;
  orderNumber: string;
  customerName: string;
  customerPhone: string;
  status: string;
  pieceCount: number;
  promisedAt: string | null;
  sinceAt: string;
  daysWaiting: number;
  balanceMinor: number;
  overdue: boolean;
}

export interface WaitingOrderList {
  total: number;
  orders: WaitingOrder[];
}

export interface DashboardOverview {
  generatedAt: string;
  todayDate: string;
  monthStartDate: string;
  today: SalesSummary;
  monthToDate: SalesSummary;
  queue: DashboardQueue;
  receivable: ReceivableTotal;
  readyWaiting: WaitingOrderList;
  inProcess: WaitingOrderList;
  lowStockCount: number;
  recentOrders: SalesOrderRecord[];
}

export interface DailyReportAmounts {
  billedMinor: number;
  cashMinor: number;
  upiMinor: number;
  otherMinor: number;
  refundedMinor: number;
  netMinor: number;
}

export interface DailyReportRow extends DailyReportAmounts {
  billNumber: string;
}

export interface DailyReport {
  shopDate: string;
  rows: DailyReportRow[];
  totals: DailyReportAmounts;
}

// The report that was written and where.
export interface DailyReportExport {
  path: string;
  report: DailyReport;
}
