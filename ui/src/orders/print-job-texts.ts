// What the print screens say about a job, kept apart from the screens so that the queue's order
// and the labels can be checked without drawing anything.
import { parseStoredTime, SHOP_TIME_ZONE } from "../shell/format/shop-time";
import type { PrintJobRecord, PrintJobState } from "./print-records";

export const JOB_STATE_LABELS: Record<PrintJobState, string> = {
  pending: "Waiting to print",
  submitting: "Sending to printer…",
  submitted: "Sent to printer",
  failed: "Failed",
  uncertain: "Check the printer",
};

// A state the core may add later is shown as its own word rather than dropped.
export function jobStateLabel(state: string): string {
  return JOB_STATE_LABELS[state as PrintJobState] ?? state;
}

// Every job that still needs attention before every job the printer took; the list's own order
// is kept within each part.
export function attentionFirst(jobs: readonly PrintJobRecord[]): PrintJobRecord[] {
  return [
    ...jobs.filter((job) => job.state !== "submitted"),
    ...jobs.filter((job) => job.state === "submitted"),
  ];
}

// The rows of an order's print progress: the jobs of the list that belong to it, else the jobs the
// order itself arrived with (right after a save, before dispatch has answered).
export function jobsOfOrder(
  jobs: readonly PrintJobRecord[],
  order: { orderId: string; printJobs?: PrintJobRecord[] },
): PrintJobRecord[] {
  const listed = jobs.filter((job) => job.orderId === order.orderId);
  return listed.length > 0 ? listed : (order.printJobs ?? []);
}

const readyByFormat = new Intl.DateTimeFormat("en-IN", {
  dateStyle: "medium",
  timeStyle: "short",
  timeZone: SHOP_TIME_ZONE,
});

// The promised time as "Ready by …": a medium date and a short time on the shop's clock.
export function readyByText(promisedAt: string | null | undefined): string {
  const millis = parseStoredTime(promisedAt);
  return `Ready by ${millis === null ? "—" : readyByFormat.format(millis)} IST`;
}
