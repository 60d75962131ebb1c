export type PrintJobState = "pending" | "submitting" | "submitted" | "failed" | "uncertain";

export type PrintKind = "bill" | "tags";

export interface PrintJobRecord {
  id: string;
  kind: PrintKind;
  state: PrintJobState;
  printerId: string | null;
  osJobId: string | null;
  lastError: string | null;
  orderId: string;
  orderNumber: string;
}

export type { PrinterInfo, ProfilesInput as PrinterProfiles } from "../shell/wire-records";
