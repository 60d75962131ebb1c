import type { OrderDetail } from "./records";
import { callCounter } from "../shell/counter-client";
import type { RecordPaymentInput, RecordSplitPaymentInput } from "./payment-records";

export const counterRecordPayment = (orderId: string, input: RecordPaymentInput) =>
  callCounter<OrderDetail>("counter_record_payment", { orderId, input });
export const counterRecordSplitPayment = (orderId: string, input: RecordSplitPaymentInput) =>
  callCounter<OrderDetail>("counter_record_split_payment", { orderId, input });
export const counterVoidPayment = (orderId: string, paymentId: string, reason: string) =>
  callCounter<OrderDetail>("counter_void_payment", { orderId, paymentId, reason });
