import { ClipboardList, Trash2 } from "lucide-react";
import { ADMIN, BOTH, type PageEntry } from "../shell/page-table";
import { OrderDetailScreen } from "./OrderDetailScreen";
import { OrdersPickupScreen } from "./OrdersPickupScreen";
import { TrashScreen } from "./TrashScreen";

export const trackingPages: PageEntry[] = [
  {
    id: "orders",
    label: "Orders / Pickup",
    group: "Counter",
    position: 20,
    roles: BOTH,
    icon: ClipboardList,
    backLabel: "Orders",
    Screen: OrdersPickupScreen,
  },
  {
    id: "detail",
    label: "Order detail",
    group: null,
    position: 1000,
    roles: BOTH,
    shownAs: "orders",
    Screen: OrderDetailScreen,
  },
  {
    id: "trash",
    label: "Trash",
    group: "Admin",
    position: 130,
    roles: ADMIN,
    icon: Trash2,
    Screen: TrashScreen,
  },
];
