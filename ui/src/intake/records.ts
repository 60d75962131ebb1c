import type { PrintJobRecord } from "../printing/records";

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

export type Quote = Record<string, unknown>;
export type OrderInput = Record<string, unknown>;
export type SaveInput = Record<string, unknown>;
export type EditOrderInput = Record<string, unknown>;
export type CustomerMatch = Record<string, unknown>;
