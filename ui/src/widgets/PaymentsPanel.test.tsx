// @vitest-environment jsdom
import { act } from "react";
import { describe, expect, it, vi } from "vitest";
import type { OrderDetail } from "../orders/records";
import { NoticesProvider } from "../shell/notices";
import { useTestRoot } from "../test-support/dom";
import { PaymentsPanel } from "./PaymentsPanel";

vi.mock("../orders/payment-commands", () => ({ counterVoidPayment: vi.fn() }));

const { host, render, button } = useTestRoot();

const payment = (id: string, amountMinor: number, voided = false) => ({
  id,
  at: "2026-01-05T09:00:00.000Z",
  method: "cash",
  amountMinor,
  reference: null,
  kind: "advance",
  voided,
});
const ORDER = {
  orderId: "o-1",
  status: "received",
  totalMinor: 30000,
  paidMinor: 15000,
  balanceMinor: 15000,
  lines: [],
  payments: [payment("p-1", 10000), payment("p-2", 5000), payment("p-3", 2000, true)],
} as unknown as OrderDetail;

// Each payment row after its time: texts, and an input as its name in brackets.
function cells(node: Element): string[] {
  return [...node.children].flatMap((child) => {
    if (child.tagName === "INPUT") return [`[${child.getAttribute("aria-label")}]`];
    return child.children.length > 0 && child.tagName === "SPAN"
      ? cells(child)
      : [child.textContent!];
  });
}
const rows = () => [...host().querySelectorAll("li")].map((row) => cells(row).slice(1));

describe("the payments panel", () => {
  it("puts the void reason in the place of the row's button, one row at a time", () => {
    render(
      <NoticesProvider>
        <PaymentsPanel order={ORDER} saving={false} setSaving={vi.fn()} onVoided={vi.fn()} />
      </NoticesProvider>,
    );
    const closed = [
      ["Cash", "₹100.00", "Void ₹100.00 payment"],
      ["Cash", "₹50.00", "Void ₹50.00 payment"],
      ["Cash", "₹20.00", "Voided"],
    ];
    expect(rows()).toEqual(closed);
    const reasonRow = ["[Reason for voiding]", "Confirm void", "Keep payment"];
    act(() => button("Void ₹100.00 payment").click());
    expect(rows()).toEqual([["Cash", "₹100.00", ...reasonRow], closed[1], closed[2]]);
    act(() => button("Void ₹50.00 payment").click());
    expect(rows()).toEqual([closed[0], ["Cash", "₹50.00", ...reasonRow], closed[2]]);
    act(() => button("Keep payment").click());
    expect(rows()).toEqual(closed);
  });
});
