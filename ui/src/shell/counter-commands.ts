// One wrapper per command that the shell and the counter screens call. The wrappers only name the
// argument keys; the calling screens prepare the values.
import { callCounter } from "./counter-client";
import type {
  AccountInput,
  BackupStatus,
  BootstrapState,
  CatalogueSnapshot,
  ClearAllOrdersResult,
  CounterAccount,
  CustomerMatch,
  DiscountRule,
  EditOrderInput,
  OrderDetail,
  OrderInput,
  OrderQueueCounts,
  OrderSummary,
  PrinterInfo,
  PrinterProfiles,
  PrintJobRecord,
  PrintLayout,
  Quote,
  RateCardChanges,
  RecordPaymentInput,
  RecordSplitPaymentInput,
  SaveInput,
  TrashedOrder,
  TrashRequest,
} from "./records";

export const CLEAR_CONFIRMATION_WORD = "CLEAR";

export const counterBootstrap = () => callCounter<BootstrapState>("counter_bootstrap");
export const counterSetupAdmin = (input: AccountInput) =>
  callCounter<CounterAccount>("counter_setup_admin", { input });
export const counterLogin = (userId: string, pin: string) =>
  callCounter<CounterAccount>("counter_login", { userId, pin });
export const counterLock = () => callCounter<null>("counter_lock");

export const counterListStaff = () => callCounter<CounterAccount[]>("counter_list_staff");
export const counterCreateStaff = (input: AccountInput) =>
  callCounter<CounterAccount>("counter_create_staff", { input });
export const counterSetStaffActive = (userId: string, active: boolean) =>
  callCounter<null>("counter_set_staff_active", { userId, active });
export const counterResetStaffPin = (userId: string, pin: string) =>
  callCounter<null>("counter_reset_staff_pin", { userId, pin });

export const counterGetCatalogue = () => callCounter<CatalogueSnapshot>("counter_get_catalogue");
export const counterSearchCustomers = (query: string) =>
  callCounter<CustomerMatch[]>("counter_search_customers", { query });
export const counterSaveRateCard = (changes: RateCardChanges) =>
  callCounter<CatalogueSnapshot>("counter_save_rate_card", { changes });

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
export const counterClearAllOrders = (confirmation: string) =>
  callCounter<ClearAllOrdersResult>("counter_clear_all_orders", { confirmation });
export const counterDismissTrashRequest = (orderId: string) =>
  callCounter<null>("counter_dismiss_trash_request", { orderId });

export const counterListDiscounts = () => callCounter<DiscountRule[]>("counter_list_discounts");
export const counterSetDiscount = (
  customerId: string | null,
  percentBp: number,
  active: boolean,
  label: string,
) => callCounter<null>("counter_set_discount", { customerId, percentBp, active, label });

export const counterBackupSettings = () => callCounter<BackupStatus>("counter_backup_settings");
export const counterSetBackupMirror = (directory: string | null) =>
  callCounter<null>("counter_set_backup_mirror", { directory });
export const counterBackupNow = () => callCounter<BackupStatus>("counter_backup_now");
export const counterRestoreBackup = (sourcePath: string) =>
  callCounter<string>("counter_restore_backup", { sourcePath });

export const counterQuoteOrder = (input: OrderInput) =>
  callCounter<Quote>("counter_quote_order", { input });
export const counterSaveOrder = (input: SaveInput) =>
  callCounter<OrderDetail>("counter_save_order", { input });
export const counterPreviewDraftBill = (input: OrderInput) =>
  callCounter<PrintLayout>("counter_preview_draft_bill", { input });
export const counterPreviewOrderBill = (orderId: string) =>
  callCounter<PrintLayout>("counter_preview_order_bill", { orderId });

export const counterSearchOrders = (query: string, offset = 0, limit = 50, filter = "all") =>
  callCounter<OrderSummary[]>("counter_search_orders", { query, offset, limit, filter });
export const counterOrderQueueCounts = () =>
  callCounter<OrderQueueCounts>("counter_order_queue_counts");
export const counterGetOrder = (orderId: string) =>
  callCounter<OrderDetail | null>("counter_get_order", { orderId });

export const counterRecordPayment = (orderId: string, input: RecordPaymentInput) =>
  callCounter<OrderDetail>("counter_record_payment", { orderId, input });
export const counterRecordSplitPayment = (orderId: string, input: RecordSplitPaymentInput) =>
  callCounter<OrderDetail>("counter_record_split_payment", { orderId, input });
export const counterHandOverItems = (orderId: string, itemIds: string[]) =>
  callCounter<OrderDetail>("counter_hand_over_items", { orderId, itemIds });
export const counterEditOrder = (orderId: string, input: EditOrderInput) =>
  callCounter<OrderDetail>("counter_edit_order", { orderId, input });
export const counterVoidPayment = (orderId: string, paymentId: string, reason: string) =>
  callCounter<OrderDetail>("counter_void_payment", { orderId, paymentId, reason });

export const counterEnumeratePrinters = () =>
  callCounter<PrinterInfo[]>("counter_enumerate_printers");
export const counterSetPrinterProfiles = (profiles: PrinterProfiles) =>
  callCounter<unknown>("counter_set_printer_profiles", { profiles });
export const counterGetPrinterProfiles = () =>
  callCounter<PrinterProfiles | null>("counter_get_printer_profiles");
export const counterListPrintJobs = (orderId?: string) =>
  callCounter<PrintJobRecord[]>("counter_list_print_jobs", { orderId });
export const counterDispatchPrintJobs = (orderId: string) =>
  callCounter<PrintJobRecord[]>("counter_dispatch_print_jobs", { orderId });
export const counterDispatchPrintJob = (jobId: string) =>
  callCounter<PrintJobRecord>("counter_dispatch_print_job", { jobId });
export const counterRetryPrintJob = (jobId: string, confirmUncertain: boolean) =>
  callCounter<unknown>("counter_retry_print_job", { jobId, confirmUncertain });
export const counterReprintOutput = (
  orderId: string,
  kind: "bill" | "tags",
  pieceIds: string[],
  requestId: string,
) => callCounter<PrintJobRecord>("counter_reprint_output", { orderId, kind, pieceIds, requestId });
