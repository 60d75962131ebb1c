// The JSON records the shell reads. Records that the shell only holds and hands on to the screens
// of other areas stay opaque here; those screens declare their own fields.

export type Role = "admin" | "staff";

export interface CounterAccount {
  id: string;
  fullName: string;
  role: Role;
  active: boolean;
}

export interface BootstrapState {
  setupRequired: boolean;
  authenticated: boolean;
  account: CounterAccount | null;
  accounts: CounterAccount[];
  warning: string | null;
  restorePending: boolean;
}

export interface AccountInput {
  fullName: string;
  pin: string;
}

export type PrintJobState = "pending" | "submitting" | "submitted" | "failed" | "uncertain";

export interface PrintJobRecord {
  id: string;
  state: PrintJobState;
  orderId: string;
  orderNumber: string;
  [field: string]: unknown;
}

export interface OrderPiece {
  shortId: string;
  tagged: boolean;
  [field: string]: unknown;
}

export interface OrderDetail {
  orderId: string;
  orderNumber: string;
  promisedAt: string | null;
  pieces: OrderPiece[];
  printJobs: PrintJobRecord[];
  [field: string]: unknown;
}

export interface PrinterInfo {
  id: string;
  name: string;
  isDefault: boolean;
  isAvailable: boolean;
  [field: string]: unknown;
}

export interface PrinterProfiles {
  billPrinterId: string;
  tagPrinterId: string;
}

export type CatalogueSnapshot = Record<string, unknown>;
export type PrintLayout = Record<string, unknown>;
export type Quote = Record<string, unknown>;
export type OrderInput = Record<string, unknown>;
export type SaveInput = Record<string, unknown>;
export type EditOrderInput = Record<string, unknown>;
export type RecordPaymentInput = Record<string, unknown>;
export type RecordSplitPaymentInput = Record<string, unknown>;
export type RateCardChanges = Record<string, unknown>;
export type CustomerMatch = Record<string, unknown>;
export type OrderSummary = Record<string, unknown>;
export type OrderQueueCounts = Record<string, unknown>;
export type TrashRequest = Record<string, unknown>;
export type TrashedOrder = Record<string, unknown>;
export type ClearAllOrdersResult = Record<string, unknown>;
export type DiscountRule = Record<string, unknown>;
export type BackupStatus = Record<string, unknown>;
