import { PendingSection } from "../shell/PendingSection";
import { useOpenOrder } from "./open-order";

// The pages of one order keep their place until their screens are built; with no order open
// they draw nothing.
export function OpenOrderPending() {
  const { openOrder } = useOpenOrder();
  return openOrder ? <PendingSection title={`Order ${openOrder.orderNumber}`} /> : null;
}
