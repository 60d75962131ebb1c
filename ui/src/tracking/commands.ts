import { callCounter } from "../shell/counter-client";
import type { OrderQueueCounts, OrderSummary, TrashedOrder, TrashRequest } from "./records";

export const counterSearchOrders = (query: string, offset = 0, limit = 50, filter = "all") =>
  callCounter<OrderSummary[]>("counter_search_orders", { query, offset, limit, filter });
export const counterOrderQueueCounts = () =>
  callCounter<OrderQueueCounts>("counter_order_queue_counts");

export const counterTrashOrder = (orderId: string) =>
  callCounter<null>("counter_trash_order", { orderId });
export const counterRequestOrderTrash = (orderId: string, reason: string) =>
  callCounter<null>("counter_request_order_trash", { orderId, reason });
export const counterListTrashRequests = () =>
  callCounter<TrashRequest[]>("counter_list_trash_requests");
export const counterListTrashedOrders = () =>
  callCounter<TrashedOrder[]>("counter_list_trashed_orders");
export const counterRestoreOrder = (orderId: string) =>
  callCounter<null>("counter_restore_order", { orderId });
export const counterDismissTrashRequest = (orderId: string) =>
  callCounter<null>("counter_dismiss_trash_request", { orderId });
