// What the order screen asks of the root: saving the order being entered and sending its prints,
// clearing it, and previewing its bill.
import { EMPTY_REPRINT, usePrinting } from "../printing/print-jobs";
import { useSavedOrderPrints } from "../printing/use-saved-order-prints";
import { usePreview } from "../print_layout/preview";
import { useActivity } from "../shell/activity";
import { errorText } from "../shell/counter-client";
import { useNotices } from "../shell/notices";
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
  const { setReprint } = usePrinting();
  const sendSavedOrderPrints = useSavedOrderPrints();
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
      clearDraft();
      await sendSavedOrderPrints(order);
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
