import { callCounter } from "../shell/counter-client";
import type { PrinterInfo, PrinterProfiles, PrintJobRecord } from "./print-records";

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
