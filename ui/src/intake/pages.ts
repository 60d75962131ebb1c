import { ShoppingBasket } from "lucide-react";
import { ADMIN, BOTH, type PageEntry } from "../shell/page-table";
import { DraftMarker } from "./DraftMarker";
import { EditBillScreen } from "./EditBillScreen";
import { OrderPage } from "./OrderPage";

export const intakePages: PageEntry[] = [
  {
    id: "order",
    label: "New order",
    group: "Counter",
    position: 10,
    roles: BOTH,
    icon: ShoppingBasket,
    Screen: OrderPage,
    NavMarker: DraftMarker,
  },
  {
    id: "editBill",
    label: "Edit bill",
    group: null,
    position: 1005,
    roles: ADMIN,
    shownAs: "orders",
    Screen: EditBillScreen,
  },
];
