// The flows that span several screens and that the root runs for them: saving the order being
// entered and sending its prints, the two bill previews, reprints, retries, resumes and the trash
// actions. Their screens hand them the order or job they concern.
import { useRef, type Dispatch, type MutableRefObject, type SetStateAction } from "react";
import { orderInputOf, emptyDraft, type OrderDraft } from "../order/order-draft";
import { errorText } from "./counter-client";
import {
  counterDispatchPrintJob,
  counterDispatchPrintJobs,
  counterPreviewDraftBill,
  counterPreviewOrderBill,
  counterReprintOutput,
  counterRequestOrderTrash,
  counterRetryPrintJob,
  counterSaveOrder,
  counterTrashOrder,
} from "./counter-commands";
import type { NavChoice, PageId, SectionId } from "./navigation";
import type { OrderDetail, PrintJobRecord, PrintJobState, PrintLayout } from "./records";
import { newRequestKey } from "./request-key";
import { SingleFlightGuard } from "./single-flight-guard";

export interface BillPreview {
  title: string;
  layout: PrintLayout;
  orderId?: string;
}

export interface ReprintState {
  selected: string[];
  busy: boolean;
  keys: Record<string, string>;
}

const JOB_STATE_LABELS: Record<PrintJobState, string> = {
  pending: "Waiting to print",
  submitting: "Sending to printer…",
  submitted: "Sent to printer",
  failed: "Failed",
  uncertain: "Check the printer",
};

function saveRefusalText(refusal: unknown): string {
  const text = errorText(refusal);
  if (text.includes("already used for a different order draft")) {
    return "This order may already be saved. Check Orders / Pickup for the bill before saving again.";
  }
  if (text.includes("Review the refreshed quote")) return text;
  return `Order save did not complete: ${text}. The same request key will be retained if you retry.`;
}

export interface RootFlowContext {
  latest: MutableRefObject<{ page: PageId; openOrder: OrderDetail | null }>;
  draft: OrderDraft;
  setDraft: Dispatch<SetStateAction<OrderDraft>>;
  setBusy: (busy: boolean) => void;
  setError: (text: string) => void;
  setNotice: (text: string) => void;
  setOpenOrder: (order: OrderDetail | null) => void;
  setPrintJobs: (jobs: PrintJobRecord[]) => void;
  setPreview: (preview: BillPreview | null) => void;
  reprint: ReprintState;
  setReprint: Dispatch<SetStateAction<ReprintState>>;
  goTo: (page: PageId) => void;
  // A navigation choice: also closes the open order for New order and reloads the print queue.
  choose: (choice: NavChoice) => void;
  loadPrintJobs: (orderId?: string) => Promise<unknown>;
  detailBack: { page: SectionId; label: string };
}

export function useRootFlows(ctx: RootFlowContext) {
  const actionGuard = useRef(new SingleFlightGuard()).current;
  const previewGuard = useRef(new SingleFlightGuard()).current;
  const { setBusy, setError, setNotice, setReprint } = ctx;

  const clearDraft = () => {
    ctx.setDraft(emptyDraft());
    setReprint({ selected: [], busy: false, keys: {} });
    setError("");
    setNotice("");
  };

  const saveOrder = async () => {
    const draft = ctx.draft;
    ctx.setDraft((current) => ({ ...current, saveAttempted: true }));
    setBusy(true);
    setError("");
    setNotice("");
    try {
      let order: OrderDetail;
      try {
        order = await counterSaveOrder({
          ...orderInputOf(draft),
          reviewedQuote: draft.quote,
          idempotencyKey: draft.requestKey,
        });
      } catch (refusal) {
        setError(saveRefusalText(refusal));
        return;
      }
      ctx.setOpenOrder(order);
      clearDraft();
      ctx.goTo("prints");
      try {
        ctx.setPrintJobs(await counterDispatchPrintJobs(order.orderId));
        setNotice(
          `Order ${order.orderNumber} saved. Current bill and tag queue states are shown below.`,
        );
      } catch (refusal) {
        ctx.setPrintJobs(order.printJobs ?? []);
        setError(
          `Order ${order.orderNumber} is saved, but print dispatch failed: ${errorText(refusal)}. Use the print queue to review or retry each output.`,
        );
      }
    } finally {
      setBusy(false);
    }
  };

  const previewDraftBill = () =>
    previewGuard.run(async () => {
      try {
        const layout = await counterPreviewDraftBill(orderInputOf(ctx.draft));
        ctx.setPreview({ title: "Bill preview", layout });
      } catch (refusal) {
        setError(errorText(refusal));
      }
    });

  const previewSavedBill = (orderId: string, orderNumber: string) =>
    previewGuard.run(async () => {
      try {
        const layout = await counterPreviewOrderBill(orderId);
        ctx.setPreview({ title: `Bill ${orderNumber}`, layout, orderId });
      } catch (refusal) {
        setError(errorText(refusal));
      }
    });

  const reprint = (order: { orderId: string; orderNumber: string }, pieceIds: string[] | null) =>
    actionGuard.run(async () => {
      const kind = pieceIds === null ? "bill" : "tags";
      const pieces = pieceIds === null ? [] : [...new Set(pieceIds)].sort();
      const keyName = [order.orderId, kind, pieces.join(",")].join(":");
      const requestId = ctx.reprint.keys[keyName] ?? newRequestKey();
      setReprint((state) => ({
        ...state,
        busy: true,
        keys: { ...state.keys, [keyName]: requestId },
      }));
      setError("");
      try {
        const job = await counterReprintOutput(order.orderId, kind, pieces, requestId);
        const sent = await counterDispatchPrintJob(job.id);
        await ctx.loadPrintJobs(order.orderId);
        if (sent.state !== "submitted") {
          setError(
            `The reprint was saved but did not print (${JOB_STATE_LABELS[sent.state] ?? sent.state}). Use Retry in the Print queue.`,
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
    ctx.loadPrintJobs(ctx.latest.current.page === "queue" ? undefined : job.orderId);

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

  // reloadOrders: the order list's reload, handed in by the screen that lists the orders.
  const trash = (
    orderId: string,
    orderNumber: string,
    reason?: string,
    reloadOrders?: () => void,
  ) =>
    actionGuard.run(async () => {
      setBusy(true);
      setError("");
      try {
        if (reason === undefined) {
          await counterTrashOrder(orderId);
          setNotice(`Order ${orderNumber} moved to the trash.`);
          if (ctx.latest.current.page === "detail") ctx.choose(ctx.detailBack.page);
        } else {
          await counterRequestOrderTrash(orderId, reason);
          setNotice(
            `Order ${orderNumber} was sent to the owner to be trashed. It still counts in sales until they approve.`,
          );
        }
        reloadOrders?.();
      } catch (refusal) {
        setError(errorText(refusal));
      } finally {
        setBusy(false);
      }
    });

  return {
    saveOrder,
    clearDraft,
    previewDraftBill,
    previewSavedBill,
    reprintBill: (order: OrderDetail) => reprint(order, null),
    reprintTags: (order: OrderDetail, pieceIds: string[]) => reprint(order, pieceIds),
    retryJob,
    resumeJob,
    trash,
  };
}

export type RootFlows = ReturnType<typeof useRootFlows>;
