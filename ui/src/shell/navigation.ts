// The back stack: pure, so that its rules are tested without drawing anything.
import type { PageId, PageTable } from "./page-table";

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
export function rootBackTest(pages: PageTable, current: PageId, orderOpen: boolean) {
  return (page: PageId) => page !== current && (orderOpen || pages.isSection(page));
}
