import { Package, Receipt, Users, Wrench } from "lucide-react";
import { BOTH, type PageEntry } from "../shell/page-table";
import { CustomersScreen } from "./CustomersScreen";
import { ExpensesScreen } from "./ExpensesScreen";
import { InventoryScreen } from "./InventoryScreen";
import { MachinesScreen } from "./MachinesScreen";

export const officePages: PageEntry[] = [
  {
    id: "customers",
    label: "Customers",
    group: "Shop",
    position: 70,
    roles: BOTH,
    icon: Users,
    Screen: CustomersScreen,
  },
  {
    id: "expenses",
    label: "Expenses",
    group: "Shop",
    position: 80,
    roles: BOTH,
    icon: Receipt,
    Screen: ExpensesScreen,
  },
  {
    id: "inventory",
    label: "Inventory",
    group: "Shop",
    position: 90,
    roles: BOTH,
    icon: Package,
    Screen: InventoryScreen,
  },
  {
    id: "machines",
    label: "Machines",
    group: "Shop",
    position: 100,
    roles: BOTH,
    icon: Wrench,
    Screen: MachinesScreen,
  },
];
