// The way from an order's detail page to its bill-edit screen: for administrators, once the
// catalogue is loaded, while the order is not cancelled.
import { useCatalogue } from "../orders/catalogue";
import { Button } from "../primitives/button";
import { useNavigation } from "../shell/navigation-context";
import { useAccount } from "../shell/session";
import type { OrderDetail } from "../orders/records";

export function EditBillButton(props: { order: OrderDetail }) {
  const account = useAccount();
  const { catalogue } = useCatalogue();
  const { goTo } = useNavigation();
  if (account.role !== "admin" || !catalogue || props.order.status === "cancelled") return null;
  return (
    <Button variant="outline" onClick={() => goTo("editBill")}>
      Edit bill
    </Button>
  );
}
