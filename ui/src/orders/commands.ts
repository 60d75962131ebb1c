import { callCounter } from "../shell/counter-client";
import type {
  CustomerMatch,
  EditOrderInput,
  OrderDetail,
  OrderInput,
  Quote,
  SaveInput,
} from "./records";

export const counterSearchCustomers = (query: string) =>
  callCounter<CustomerMatch[]>("counter_search_customers", { query });
export const counterQuoteOrder = (input: OrderInput) =>
  callCounter<Quote>("counter_quote_order", { input });
export const counterSaveOrder = (input: SaveInput) =>
  callCounter<OrderDetail>("counter_save_order", { input });
export const counterGetOrder = (orderId: string) =>
  callCounter<OrderDetail | null>("counter_get_order", { orderId });
export const counterEditOrder = (orderId: string, input: EditOrderInput) =>
  callCounter<OrderDetail>("counter_edit_order", { orderId, input });
export const counterHandOverItems = (orderId: string, itemIds: string[]) =>
  callCounter<OrderDetail>("counter_hand_over_items", { orderId, itemIds });
