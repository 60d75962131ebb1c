import { Settings } from "lucide-react";
import { ADMIN, type PageEntry } from "../shell/page-table";

export const shopSettingsPages: PageEntry[] = [
  {
    id: "settings",
    label: "Shop settings",
    group: "Admin",
    position: 120,
    roles: ADMIN,
    icon: Settings,
  },
];
