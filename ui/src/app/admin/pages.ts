import { ShieldCheck } from "lucide-react";
import { ADMIN, type PageEntry } from "../../shell/page-table";
import { AdminScreen } from "./AdminScreen";

export const adminPages: PageEntry[] = [
  {
    id: "admin",
    label: "Admin",
    group: "Admin",
    position: 110,
    roles: ADMIN,
    icon: ShieldCheck,
    Screen: AdminScreen,
  },
];
