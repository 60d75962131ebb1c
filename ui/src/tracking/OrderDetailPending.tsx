import { MoneyBlock } from "../payments/MoneyBlock";
import { OpenOrderPending } from "./OpenOrderPending";
import { useOpenOrder } from "./open-order";

// The order detail page until its own screen is built: the pending notice, and the money block
// and pickup form, which are built already.
export function OrderDetailPending() {
  const { openOrder, setOpenOrder } = useOpenOrder();
  if (!openOrder) return null;
  return (
    <>
      <OpenOrderPending />
      <MoneyBlock order={openOrder} showOrder={setOpenOrder} />
    </>
  );
}
