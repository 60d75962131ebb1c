export type PrintJobState = "pending" | "submitting" | "submitted" | "failed" | "uncertain";

export interface PrintJobRecord {
  id: string;
  state: PrintJobState;
  orderId: string;
  orderNumber: string;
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
