import { ShoppingBasket } from "lucide-react";
import { BOTH, type PageEntry } from "../shell/page-table";
import { DraftMarker } from "./DraftMarker";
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
];
