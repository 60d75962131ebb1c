// Reprints, retries and resumes of print jobs, each under the root's action guard so that two
// quick presses run the action once.
import { errorText } from "../shell/counter-client";
import { useActivity } from "../shell/activity";
import { useNavigation } from "../shell/navigation-context";
import { useNotices } from "../shell/notices";
import { newRequestKey } from "../shell/request-key";
import type { OrderDetail } from "./records";
import {
  counterDispatchPrintJob,
  counterReprintOutput,
  counterRetryPrintJob,
} from "./print-commands";
import { usePrinting } from "./print-jobs";
import { jobStateLabel } from "./print-job-texts";
import type { PrintJobRecord } from "./print-records";

export function usePrintActions() {
  const { actionGuard } = useActivity();
  const { setError, setNotice } = useNotices();
  const { latestPage } = useNavigation();
  const { loadPrintJobs, reprint: reprintState, setReprint } = usePrinting();

  const reprint = (order: { orderId: string; orderNumber: string }, pieceIds: string[] | null) =>
    actionGuard.run(async () => {
      const kind = pieceIds === null ? "bill" : "tags";
      const pieces = pieceIds === null ? [] : [...new Set(pieceIds)].sort();
      const keyName = [order.orderId, kind, pieces.join(",")].join(":");
      const requestId = reprintState.keys[keyName] ?? newRequestKey();
      setReprint((state) => ({
        ...state,
        busy: true,
        keys: { ...state.keys, [keyName]: requestId },
      }));
      setError("");
      try {
        const job = await counterReprintOutput(order.orderId, kind, pieces, requestId);
        const sent = await counterDispatchPrintJob(job.id);
        await loadPrintJobs(order.orderId);
        if (sent.state !== "submitted") {
          setError(
            `The reprint was saved but did not print (${jobStateLabel(sent.state)}). Use Retry in the Print queue.`,
          );
          return;
        }
        setReprint((state) => {
          const keys = { ...state.keys };
          delete keys[keyName];
          return { ...state, selected: [], keys };
        });
        setNotice(
          kind === "bill"
            ? `Bill ${order.orderNumber} sent to the printer.`
            : `${pieces.length} selected garment tag(s) were added to the TSC queue.`,
        );
      } catch (refusal) {
        setError(
          kind === "bill"
            ? `The bill could not be printed: ${errorText(refusal)}. Press Reprint bill again to retry.`
            : `The tags reprint request may already be saved. Retry this same selection to safely resume: ${errorText(refusal)}`,
        );
      } finally {
        setReprint((state) => ({ ...state, busy: false }));
      }
    });

  const reloadAfterJob = (job: PrintJobRecord) =>
    loadPrintJobs(latestPage() === "queue" ? undefined : job.orderId);

  const retryJob = (job: PrintJobRecord) =>
    actionGuard.run(async () => {
      try {
        await counterRetryPrintJob(job.id, job.state === "uncertain");
        await reloadAfterJob(job);
      } catch (refusal) {
        setError(errorText(refusal));
      }
    });

  const resumeJob = (job: PrintJobRecord) =>
    actionGuard.run(async () => {
      try {
        await counterDispatchPrintJob(job.id);
        await reloadAfterJob(job);
      } catch (refusal) {
        setError(errorText(refusal));
      }
    });

  return {
    reprintBill: (order: { orderId: string; orderNumber: string }) => reprint(order, null),
    reprintTags: (order: OrderDetail, pieceIds: string[]) => reprint(order, pieceIds),
    retryJob,
    resumeJob,
  };
}
