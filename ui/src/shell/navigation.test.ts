import { describe, expect, it } from "vitest";
import { backTarget, pushPage, rootBackTest as backTestOf } from "./navigation";
import type { PageId } from "./page-table";
import { PAGES } from "../app/pages";

const { backLabelFor, currentSection, groupsForRole, mayOpen } = PAGES;
const rootBackTest = (current: PageId, orderOpen: boolean) => backTestOf(PAGES, current, orderOpen);

describe("sections by role", () => {
  it("gives a staff account eight sections in three groups", () => {
    const groups = groupsForRole("staff");
    expect(groups.map((g) => [g.name, g.sections.map((s) => s.label)])).toEqual([
      ["Counter", ["New order", "Orders / Pickup", "Print queue"]],
      ["Insights", ["Daily report"]],
      ["Shop", ["Customers", "Expenses", "Inventory", "Machines"]],
    ]);
  });

  it("gives an administrator all thirteen in four groups", () => {
    const groups = groupsForRole("admin");
    expect(groups.map((g) => g.name)).toEqual(["Counter", "Insights", "Shop", "Admin"]);
    expect(groups.flatMap((g) => g.sections.map((s) => s.id))).toEqual([
      "order",
      "orders",
      "queue",
      "dashboard",
      "sales",
      "report",
      "customers",
      "expenses",
      "inventory",
      "machines",
      "admin",
      "settings",
      "trash",
    ]);
  });

  it.each([
    ["admin", "staff", false],
    ["settings", "staff", false],
    ["report", "staff", true],
    ["trash", "admin", true],
  ] as const)("%s for %s: %s", (id, role, allowed) => {
    expect(mayOpen(id, role)).toBe(allowed);
  });

  it("counts one order's pages as Orders / Pickup and labels the way back", () => {
    expect(currentSection("detail")).toBe("orders");
    expect(currentSection("prints")).toBe("orders");
    expect(currentSection("sales")).toBe("sales");
    expect(backLabelFor("orders")).toBe("Orders");
    expect(backLabelFor("dashboard")).toBe("Dashboard");
  });
});

describe("the back stack", () => {
  it("ignores a move to the same page", () => {
    const stack: PageId[] = ["order"];
    const pushed = pushPage(stack, "orders", "orders");
    expect(pushed).toEqual(["order"]);
    expect(pushed).not.toBe(stack);
  });

  it("keeps the newest twenty of twenty-five moves and walks them newest first", () => {
    const pages: PageId[] = ["orders", "queue", "report", "customers", "expenses"];
    let stack: PageId[] = [];
    let current: PageId = "order";
    const visited: PageId[] = [];
    for (let move = 0; move < 25; move += 1) {
      const next = pages[move % pages.length];
      stack = pushPage(stack, current, next);
      visited.push(current);
      current = next;
    }
    expect(stack).toEqual(visited.slice(-20));

    const walked: PageId[] = [];
    for (let target = backTarget(stack, rootBackTest(current, false)); target;) {
      walked.push(target.page);
      stack = target.older;
      current = target.page;
      target = backTarget(stack, rootBackTest(current, false));
    }
    expect(walked).toEqual(visited.slice(-20).reverse());
  });

  it("skips the pages of one order while none is open, and drops them", () => {
    const stack: PageId[] = ["order", "detail", "prints", "orders", "prints"];
    expect(backTarget(stack, rootBackTest("orders", false))).toEqual({
      page: "order",
      older: [],
    });
    expect(backTarget(stack, rootBackTest("orders", true))).toEqual({
      page: "prints",
      older: ["order", "detail", "prints", "orders"],
    });
  });

  it("finds nothing when every entry is the current page", () => {
    expect(backTarget(["queue", "queue"], rootBackTest("queue", false))).toBeUndefined();
    expect(backTarget([], rootBackTest("queue", false))).toBeUndefined();
  });
});
