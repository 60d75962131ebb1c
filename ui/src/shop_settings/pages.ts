import { Settings } from "lucide-react";
import { ADMIN, type PageEntry } from "../shell/page-table";
import { ShopSettingsScreen } from "./ShopSettingsScreen";

export const shopSettingsPages: PageEntry[] = [
  {
    id: "settings",
    label: "Shop settings",
    group: "Admin",
    position: 120,
    roles: ADMIN,
    icon: Settings,
    Screen: ShopSettingsScreen,
  },
];
