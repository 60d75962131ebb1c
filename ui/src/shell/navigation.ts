import {
  ChartColumn,
  ClipboardList,
  FileSpreadsheet,
  LayoutDashboard,
  Package,
  Printer,
  Receipt,
  Settings,
  ShieldCheck,
  ShoppingBasket,
  Trash2,
  Users,
  Wrench,
  type LucideIcon,
} from "lucide-react";
import type { Role } from "./records";

export type SectionId =
  | "order"
  | "orders"
  | "queue"
  | "dashboard"
  | "sales"
  | "report"
  | "customers"
  | "expenses"
  | "inventory"
  | "machines"
  | "admin"
  | "settings"
  | "trash";

// The pages outside the navigation: one order, and the print progress of the open order.
export type PageId = SectionId | "detail" | "prints";
export type NavChoice = SectionId | "lock";

export type GroupName = "Counter" | "Insights" | "Shop" | "Admin";

export interface Section {
  id: SectionId;
  label: string;
  group: GroupName;
  icon: LucideIcon;
  roles: readonly Role[];
}

const BOTH: readonly Role[] = ["staff", "admin"];
const ADMIN: readonly Role[] = ["admin"];

export const SectionRoles: readonly Section[] = [
  { id: "order", label: "New order", group: "Counter", icon: ShoppingBasket, roles: BOTH },
  { id: "orders", label: "Orders / Pickup", group: "Counter", icon: ClipboardList, roles: BOTH },
  { id: "queue", label: "Print queue", group: "Counter", icon: Printer, roles: BOTH },
  { id: "dashboard", label: "Dashboard", group: "Insights", icon: LayoutDashboard, roles: ADMIN },
  { id: "sales", label: "Sales", group: "Insights", icon: ChartColumn, roles: ADMIN },
  { id: "report", label: "Daily report", group: "Insights", icon: FileSpreadsheet, roles: BOTH },
  { id: "customers", label: "Customers", group: "Shop", icon: Users, roles: BOTH },
  { id: "expenses", label: "Expenses", group: "Shop", icon: Receipt, roles: BOTH },
  { id: "inventory", label: "Inventory", group: "Shop", icon: Package, roles: BOTH },
  { id: "machines", label: "Machines", group: "Shop", icon: Wrench, roles: BOTH },
  { id: "admin", label: "Admin", group: "Admin", icon: ShieldCheck, roles: ADMIN },
  { id: "settings", label: "Shop settings", group: "Admin", icon: Settings, roles: ADMIN },
  { id: "trash", label: "Trash", group: "Admin", icon: Trash2, roles: ADMIN },
];

export interface NavGroup {
  name: GroupName;
  sections: Section[];
}

export const NavGroups: readonly NavGroup[] = (
  ["Counter", "Insights", "Shop", "Admin"] as const
).map((name) => ({ name, sections: SectionRoles.filter((section) => section.group === name) }));

export function isSection(page: PageId): page is SectionId {
  return page !== "detail" && page !== "prints";
}

export function sectionOf(id: SectionId): Section {
  return SectionRoles.find((section) => section.id === id)!;
}

export function mayOpen(id: SectionId, role: Role): boolean {
  return sectionOf(id).roles.includes(role);
}

export function groupsForRole(role: Role): NavGroup[] {
  return NavGroups.map((group) => ({
    name: group.name,
    sections: group.sections.filter((section) => section.roles.includes(role)),
  })).filter((group) => group.sections.length > 0);
}

// The section shown as current: one order and its print progress belong to "Orders / Pickup".
export function currentSection(page: PageId): SectionId {
  return isSection(page) ? page : "orders";
}

// The label of the order detail's back button for the section an order was opened from.
export function backLabelFor(id: SectionId): string {
  return id === "orders" ? "Orders" : sectionOf(id).label;
}

export const BACK_STACK_LIMIT = 20;

export function pushPage(stack: readonly PageId[], current: PageId, next: PageId): PageId[] {
  if (current === next) return [...stack];
  return [...stack, current].slice(-BACK_STACK_LIMIT);
}

export interface BackTarget {
  page: PageId;
  older: PageId[];
}

export function backTarget(
  stack: readonly PageId[],
  accept: (page: PageId) => boolean,
): BackTarget | undefined {
  for (let index = stack.length - 1; index >= 0; index -= 1) {
    if (accept(stack[index])) return { page: stack[index], older: stack.slice(0, index) };
  }
  return undefined;
}

// The root's test: an entry other than the current page, and one order's pages only while an
// order is open to show on them.
export function rootBackTest(current: PageId, orderOpen: boolean) {
  return (page: PageId) => page !== current && (orderOpen || isSection(page));
}
