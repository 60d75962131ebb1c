// Trashing an order (administrator) or asking for it to be trashed (staff, with a reason), under
// the root's action guard. Trashed from its own detail page, the order is left for the page it was
// opened from, as a navigation choice so that the arrival there does what a choice does.
import { useActivity } from "../shell/activity";
import { errorText } from "../shell/counter-client";
import { useNavigation } from "../shell/navigation-context";
import { useNotices } from "../shell/notices";
import { counterRequestOrderTrash, counterTrashOrder } from "./commands";
import { useOpenOrder } from "../orders/open-order";

export function useTrash() {
  const { actionGuard, setBusy } = useActivity();
  const { setError, setNotice } = useNotices();
  const { latestPage, choose } = useNavigation();
  const { detailBack } = useOpenOrder();

  // reloadOrders: the order list's reload, handed in by the screen that lists the orders.
  return (orderId: string, orderNumber: string, reason?: string, reloadOrders?: () => void) =>
    actionGuard.run(async () => {
      setBusy(true);
      setError("");
      try {
        if (reason === undefined) {
          await counterTrashOrder(orderId);
          setNotice(`Order ${orderNumber} moved to the trash.`);
          if (latestPage() === "detail") choose(detailBack.page);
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
}
