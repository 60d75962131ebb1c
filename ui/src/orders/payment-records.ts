import type { OrderDetail } from "./records";

export interface RecordPaymentInput {
  amountMinor: number;
  method: string;
  idempotencyKey: string;
}

export interface RecordSplitPaymentInput {
  cashMinor: number;
  upiMinor: number;
  idempotencyKey: string;
}

export interface OrderPayment {
  id: string;
  at: string;
  method: string;
  amountMinor: number;
  reference: string | null;
  kind: string;
  voided: boolean;
}

export interface OrderLine {
  itemId: string;
  garment: string;
  service: string;
  quantity: number;
  lineTotalMinor: number;
  pieceCount: number;
  handedOverCount: number;
}

// The members of the order detail that the money block, the pickup form and the void panel read.
export interface PaymentOrder {
  orderId: string;
  status: string;
  totalMinor: number;
  paidMinor: number;
  balanceMinor: number;
  payments: OrderPayment[];
  lines: OrderLine[];
}

export const asPaymentOrder = (order: OrderDetail) => order as unknown as PaymentOrder;
