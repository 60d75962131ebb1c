// A print job for tests: a bill of one order that nothing has printed yet, unless fields say
// otherwise.
import type { PrintJobRecord, PrintJobState } from "../orders/print-records";

export function printJob(
  id: string,
  state: PrintJobState,
  fields: Partial<PrintJobRecord> = {},
): PrintJobRecord {
  const orderId = fields.orderId ?? "o1";
  return {
    id,
    kind: "bill",
    state,
    printerId: null,
    osJobId: null,
    lastError: null,
    orderId,
    orderNumber: `N-${orderId}`,
    ...fields,
  };
}
