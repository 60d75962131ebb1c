// What the order screen asks of the root: saving the order being entered and sending its prints,
// clearing it, and previewing its bill.
import { useRef } from "react";
import { EMPTY_REPRINT, usePrinting } from "../orders/print-jobs";
import { useSavedOrderPrints } from "../orders/use-saved-order-prints";
import { usePreview } from "../orders/bill-preview";
import { useActivity } from "../shell/activity";
import { errorClause, errorText } from "../shell/counter-client";
import { useNotices } from "../shell/notices";
import { SingleFlightGuard } from "../shell/single-flight-guard";
import { counterSaveOrder } from "../orders/commands";
import { useDraft } from "./draft";
import { emptyDraft, orderInputOf } from "./order-draft";
import type { OrderDetail } from "../orders/records";

export function saveRefusalText(refusal: unknown): string {
  const text = errorText(refusal);
  if (text.includes("already used for a different order draft")) {
    return "This order may already be saved. Check Orders / Pickup for the bill before saving again.";
  }
  if (text.includes("Review the refreshed quote")) return text;
  return `Order save did not complete: ${errorClause(refusal)}. The same request key will be retained if you retry.`;
}

export function useOrderFlows() {
  const { draft, setDraft } = useDraft();
  const { setBusy } = useActivity();
  const { setError, setNotice } = useNotices();
  const { setReprint } = usePrinting();
  const sendSavedOrderPrints = useSavedOrderPrints();
  const { previewDraftBill } = usePreview();
  // One save at a time: a second press before the screen is disabled is dropped.
  const saving = useRef(new SingleFlightGuard()).current;

  const clearDraft = () => {
    setDraft(emptyDraft());
    setReprint(EMPTY_REPRINT);
    setError("");
    setNotice("");
  };

  const save = async () => {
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
        if (errorText(refusal).includes("Review the refreshed quote")) {
          setDraft((current) => ({ ...current, quoteRetry: current.quoteRetry + 1 }));
        }
        return;
      }
      clearDraft();
      await sendSavedOrderPrints(order);
    } finally {
      setBusy(false);
    }
  };

  return {
    saveOrder: () => saving.run(save),
    clearDraft,
    previewDraftBill: () => previewDraftBill(orderInputOf(draft)),
  };
}
