import type { PrintJobRecord } from "./print-records";
import type { Quote, QuoteLine } from "../shell/wire-records";

export interface OrderPiece {
  shortId: string;
  garment: string;
  service: string;
  position: number;
  total: number;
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

export interface CustomerInput {
  name: string;
  phone: string;
  customerId?: string;
  address?: string;
}

export interface LineInput {
  garmentId: string;
  serviceId: string;
  quantity: number;
  unitPriceOverrideMinor?: number;
}

export interface OrderInput {
  customer: CustomerInput;
  items: LineInput[];
  manualDiscountMinor?: number;
}

export type { Quote, QuoteLine };

export interface SaveInput extends OrderInput {
  reviewedQuote: Quote | null;
  idempotencyKey: string;
}

export interface EditOrderInput extends OrderInput {
  reason: string;
  reviewedTotalMinor: number;
}

export interface CustomerMatch {
  id: string;
  name: string;
  phone: string;
  address: string | null;
}
