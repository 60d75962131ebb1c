import { ChartColumn, FileSpreadsheet, LayoutDashboard } from "lucide-react";
import { ADMIN, BOTH, type PageEntry } from "../shell/page-table";
import { DailyReportScreen } from "./DailyReportScreen";
import { DashboardScreen } from "./DashboardScreen";
import { SalesScreen } from "./SalesScreen";

export const insightsPages: PageEntry[] = [
  {
    id: "dashboard",
    label: "Dashboard",
    group: "Insights",
    position: 40,
    roles: ADMIN,
    icon: LayoutDashboard,
    Screen: DashboardScreen,
  },
  {
    id: "sales",
    label: "Sales",
    group: "Insights",
    position: 50,
    roles: ADMIN,
    icon: ChartColumn,
    Screen: SalesScreen,
  },
  {
    id: "report",
    label: "Daily report",
    group: "Insights",
    position: 60,
    roles: BOTH,
    icon: FileSpreadsheet,
    Screen: DailyReportScreen,
  },
];
