import { Printer } from "lucide-react";
import { BOTH, type PageEntry } from "../shell/page-table";
import { OpenOrderPending } from "../tracking/OpenOrderPending";

export const printingPages: PageEntry[] = [
  { id: "queue", label: "Print queue", group: "Counter", position: 30, roles: BOTH, icon: Printer },
  {
    id: "prints",
    label: "Print progress",
    group: null,
    position: 1010,
    roles: BOTH,
    shownAs: "orders",
    Screen: OpenOrderPending,
  },
];
