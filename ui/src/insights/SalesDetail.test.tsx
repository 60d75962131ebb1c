// @vitest-environment jsdom
import { describe, expect, it, vi } from "vitest";
import { useTestRoot } from "../test-support/dom";
import type { SalesTransactionRecord } from "./insights-client";
import { SalesDetail } from "./SalesDetail";

const { host, render, button } = useTestRoot();

const entry = (fields: Partial<SalesTransactionRecord>): SalesTransactionRecord => ({
  id: "p-1",
  kind: "payment",
  at: "2025-03-14T05:00:00Z",
  amountMinor: 5000,
  method: "upi",
  reference: null,
  orderId: "o-1",
  orderNumber: "202503140001",
  customerName: "Ravi Kumar",
  customerPhone: "9876543210",
  orderStatus: "received",
  staffId: "s-1",
  staffName: null,
  voidedByName: null,
  voidReason: null,
  ...fields,
});

const cells = (row: number) =>
  [...host().querySelectorAll("tbody tr")[row].querySelectorAll("td")].map(
    (cell) => cell.textContent,
  );

describe("the sales detail tables", () => {
  it("shows a payment and its refund apart, the refund with who voided it and why", () => {
    const onOpenOrder = vi.fn();
    render(
      <SalesDetail
        tab="transactions"
        offset={0}
        pages={{
          orders: null,
          transactions: {
            total: 3,
            items: [
              entry({ kind: "refund", voidReason: "Wrong bill" }),
              entry({ reference: "UTR-77", staffName: "Asha" }),
              entry({ id: "p-2", kind: "refund", voidedByName: "Asha", method: "bank_transfer" }),
            ],
          },
        }}
        dispatch={vi.fn()}
        onOpenOrder={onOpenOrder}
      />,
    );
    expect(cells(0).slice(1)).toEqual([
      "Refund",
      "202503140001",
      "Ravi Kumar9876543210",
      "UPI",
      "\u2212₹50.00By unknown: Wrong bill",
      "—",
    ]);
    expect(cells(1).slice(4)).toEqual(["UPIRef UTR-77", "₹50.00", "Asha"]);
    expect(cells(2).slice(4, 6)).toEqual(["Bank transfer", "\u2212₹50.00By Asha"]);
    expect(host().textContent).toContain("Showing 1 to 3 of 3");
    button("202503140001").click();
    expect(onOpenOrder).toHaveBeenCalledWith("o-1");
  });

  it.each([
    ["orders", "No orders match."],
    ["transactions", "No payments or refunds match."],
  ] as const)("says so when no %s match, without a pager", (tab, text) => {
    const empty = { items: [], total: 0 };
    render(
      <SalesDetail
        tab={tab}
        offset={0}
        pages={{ orders: empty, transactions: empty }}
        dispatch={vi.fn()}
        onOpenOrder={vi.fn()}
      />,
    );
    expect(host().querySelector('[role="tabpanel"]')!.textContent).toBe(text);
  });
});
