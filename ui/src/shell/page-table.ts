// The shape of the page table: every page of the signed-in counter is one entry, and the
// navigation, the current-section mark, the back labels and the page content are all read from
// it. Each area lists its own pages in ui/src/<area>/pages.ts; app/pages.ts joins the lists.
import type { LucideIcon } from "lucide-react";
import type { ComponentType } from "react";
import type { Role } from "./records";

export type PageId = string;

export type GroupName = "Counter" | "Insights" | "Shop" | "Admin";
export const GROUP_ORDER: readonly GroupName[] = ["Counter", "Insights", "Shop", "Admin"];

export const BOTH: readonly Role[] = ["staff", "admin"];
export const ADMIN: readonly Role[] = ["admin"];

export interface PageEntry {
  id: PageId;
  label: string;
  // null: a page outside the navigation. Such pages show the open order, and Back offers them only
  // while an order is open.
  group: GroupName | null;
  // The place in the navigation: entries are drawn in ascending order.
  position: number;
  roles: readonly Role[];
  icon?: LucideIcon;
  // Drawn as the page's content; without one the page says it is not available yet.
  Screen?: ComponentType;
  // Drawn after the label of the page's navigation button.
  NavMarker?: ComponentType;
  // For a page outside the navigation: the section shown as current while it is open.
  shownAs?: PageId;
  // The order detail's back label when an order was opened from this page (default: the label).
  backLabel?: string;
}

export interface NavGroup {
  name: GroupName;
  sections: PageEntry[];
}

export interface PageTable {
  entries: readonly PageEntry[];
  find(id: PageId): PageEntry | undefined;
  isSection(id: PageId): boolean;
  mayOpen(id: PageId, role: Role): boolean;
  groupsForRole(role: Role): NavGroup[];
  // The section shown as current: a page outside the navigation names the one it belongs to.
  currentSection(id: PageId): PageId;
  // The label of the order detail's back button for the section an order was opened from.
  backLabelFor(id: PageId): string;
}

export function makePageTable(entries: readonly PageEntry[]): PageTable {
  const sorted = [...entries].sort((a, b) => a.position - b.position);
  const ids = new Set<string>();
  for (const entry of sorted) {
    if (ids.has(entry.id)) throw new Error(`The page ${entry.id} is listed twice.`);
    ids.add(entry.id);
  }
  const find = (id: PageId) => sorted.find((entry) => entry.id === id);
  const sections = sorted.filter((entry) => entry.group !== null);
  return {
    entries: sorted,
    find,
    isSection: (id) => find(id)?.group != null,
    mayOpen: (id, role) => find(id)?.roles.includes(role) ?? false,
    groupsForRole: (role) =>
      GROUP_ORDER.map((name) => ({
        name,
        sections: sections.filter((entry) => entry.group === name && entry.roles.includes(role)),
      })).filter((group) => group.sections.length > 0),
    currentSection: (id) => {
      const entry = find(id);
      return entry?.group == null && entry?.shownAs ? entry.shownAs : id;
    },
    backLabelFor: (id) => {
      const entry = find(id);
      return entry?.backLabel ?? entry?.label ?? id;
    },
  };
}
