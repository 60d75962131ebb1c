import { Printer } from "lucide-react";
import { BOTH, type PageEntry } from "../shell/page-table";
import { OrderPrintStatusScreen } from "./OrderPrintStatusScreen";
import { PrintQueueScreen } from "./PrintQueueScreen";

export const printingPages: PageEntry[] = [
  {
    id: "queue",
    label: "Print queue",
    group: "Counter",
    position: 30,
    roles: BOTH,
    icon: Printer,
    Screen: PrintQueueScreen,
  },
  {
    id: "prints",
    label: "Print progress",
    group: null,
    position: 1010,
    roles: BOTH,
    shownAs: "orders",
    Screen: OrderPrintStatusScreen,
  },
];
