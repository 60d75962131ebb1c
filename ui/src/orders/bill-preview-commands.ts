import type { OrderInput } from "./records";
import { callCounter } from "../shell/counter-client";
import type { PrintLayout } from "./print-layout-records";

export const counterPreviewDraftBill = (input: OrderInput) =>
  callCounter<PrintLayout>("counter_preview_draft_bill", { input });
export const counterPreviewOrderBill = (orderId: string) =>
  callCounter<PrintLayout>("counter_preview_order_bill", { orderId });
