// What the order screen asks of the root: saving the order being entered and sending its prints,
// clearing it, and previewing its bill.
import { counterDispatchPrintJobs } from "../printing/commands";
import { EMPTY_REPRINT, usePrinting } from "../printing/print-jobs";
import { usePreview } from "../print_layout/preview";
import { useActivity } from "../shell/activity";
import { errorText } from "../shell/counter-client";
import { useNavigation } from "../shell/navigation-context";
import { useNotices } from "../shell/notices";
import { useOpenOrder } from "../tracking/open-order";
import { counterSaveOrder } from "./commands";
import { useDraft } from "./draft";
import { emptyDraft, orderInputOf } from "./order-draft";
import type { OrderDetail } from "./records";

function saveRefusalText(refusal: unknown): string {
  const text = errorText(refusal);
  if (text.includes("already used for a different order draft")) {
    return "This order may already be saved. Check Orders / Pickup for the bill before saving again.";
  }
  if (text.includes("Review the refreshed quote")) return text;
  return `Order save did not complete: ${text}. The same request key will be retained if you retry.`;
}

export function useOrderFlows() {
  const { draft, setDraft } = useDraft();
  const { setBusy } = useActivity();
  const { setError, setNotice } = useNotices();
  const { goTo } = useNavigation();
  const { setOpenOrder } = useOpenOrder();
  const { setPrintJobs, setReprint } = usePrinting();
  const { previewDraftBill } = usePreview();

  const clearDraft = () => {
    setDraft(emptyDraft());
    setReprint(EMPTY_REPRINT);
    setError("");
    setNotice("");
  };

  const saveOrder = async () => {
    setDraft((current) => ({ ...current, saveAttempted: true }));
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
      setOpenOrder(order);
      clearDraft();
      goTo("prints");
      try {
        setPrintJobs(await counterDispatchPrintJobs(order.orderId));
        setNotice(
          `Order ${order.orderNumber} saved. Current bill and tag queue states are shown below.`,
        );
      } catch (refusal) {
        setPrintJobs(order.printJobs ?? []);
        setError(
          `Order ${order.orderNumber} is saved, but print dispatch failed: ${errorText(refusal)}. Use the print queue to review or retry each output.`,
        );
      }
    } finally {
      setBusy(false);
    }
  };

  return {
    saveOrder,
    clearDraft,
    previewDraftBill: () => previewDraftBill(orderInputOf(draft)),
  };
}
