// What follows a saved order: its print progress opens at once and its jobs are sent to the
// printers. The order screen calls this right after counter_save_order replies (and after it has
// cleared its draft), and awaits it while its busy flag stays set, so the whole save-and-print
// counts as one busy period:
//
//   const sendSavedOrderPrints = useSavedOrderPrints();
//   ...
//   const order = await counterSaveOrder(input);
//   clearDraft();
//   await sendSavedOrderPrints(order);
//
// It never rejects: the dispatch's outcome goes to the notice or the error line. Dispatch may take
// minutes while the printers work; until it answers the page shows the saved order's own jobs.
import { useCallback } from "react";
import type { OrderDetail } from "./records";
import { errorClause } from "../shell/counter-client";
import { useNavigation } from "../shell/navigation-context";
import { useNotices } from "../shell/notices";
import { useOpenOrder } from "./open-order";
import { counterDispatchPrintJobs } from "./print-commands";
import { EMPTY_REPRINT, usePrinting } from "./print-jobs";

export function useSavedOrderPrints(): (order: OrderDetail) => Promise<void> {
  const { setError, setNotice } = useNotices();
  const { goTo } = useNavigation();
  const { setOpenOrder } = useOpenOrder();
  const { setPrintJobs, setReprint } = usePrinting();

  return useCallback(
    async (order: OrderDetail) => {
      setOpenOrder(order);
      // A new order starts with no tag selection and no reprint keys of the last one.
      setReprint(EMPTY_REPRINT);
      goTo("prints");
      try {
        setPrintJobs(await counterDispatchPrintJobs(order.orderId));
        setNotice(
          `Order ${order.orderNumber} saved. Current bill and tag queue states are shown below.`,
        );
      } catch (refusal) {
        setPrintJobs(order.printJobs ?? []);
        setError(
          `Order ${order.orderNumber} is saved, but print dispatch failed: ${errorClause(refusal)}. Use the print queue to review or retry each output.`,
        );
      }
    },
    [setError, setNotice, goTo, setOpenOrder, setPrintJobs, setReprint],
  );
}
