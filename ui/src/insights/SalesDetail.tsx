// The Sales screen's paged tables: the matching orders or the matching payments and refunds.
import type { Dispatch } from "react";
import { CellNote, NUMBER_CELL, OfficeTable, ToneBadge } from "../widgets/OfficeTable";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { Tabs, TabsContent, TabsList, TabsTrigger } from "../primitives/tabs";
import { methodLabel } from "../shell/format/labels";
import { formatInr } from "../shell/format/money";
import { formatDateTime } from "../shell/format/shop-time";
import { EmptyState } from "../shell/widgets/EmptyState";
import type { SalesOrderRecord, SalesPage, SalesTransactionRecord } from "./insights-client";
import { BillLink, StatusBadge } from "./order-cells";
import { pagerState, type SalesAction, type SalesTab } from "./sales-screen-state";

export interface SalesPages {
  orders: SalesPage<SalesOrderRecord> | null;
  transactions: SalesPage<SalesTransactionRecord> | null;
}

const MINUS = "\u2212";

const TAB_LABELS: Record<SalesTab, string> = { orders: "Orders", transactions: "Transactions" };

export function SalesDetail(props: {
  tab: SalesTab;
  offset: number;
  // null while the period has a problem: the tabs stay, the tables go.
  pages: SalesPages | null;
  dispatch: Dispatch<SalesAction>;
  onOpenOrder: (id: string) => void;
}) {
  const { tab, offset, pages, dispatch, onOpenOrder } = props;
  const tableProps = {
    offset,
    onPage: (next: number) => dispatch({ type: "page", offset: next }),
    onOpenOrder,
  };
  return (
    <Card className="grid gap-3">
      <Tabs
        value={tab}
        onValueChange={(value) => dispatch({ type: "tab", tab: value as SalesTab })}
      >
        <TabsList aria-label="Sales detail">
          {Object.entries(TAB_LABELS).map(([value, label]) => (
            <TabsTrigger key={value} value={value}>
              {label}
            </TabsTrigger>
          ))}
        </TabsList>
        <TabsContent value={tab} aria-label={TAB_LABELS[tab]} className="grid gap-3">
          {tab === "orders" && pages?.orders ? (
            <OrdersTable {...tableProps} page={pages.orders} />
          ) : null}
          {tab === "transactions" && pages?.transactions ? (
            <TransactionsTable {...tableProps} page={pages.transactions} />
          ) : null}
        </TabsContent>
      </Tabs>
    </Card>
  );
}

interface TableProps<Item> {
  page: SalesPage<Item>;
  offset: number;
  onPage: (offset: number) => void;
  onOpenOrder: (id: string) => void;
}

function CustomerCell(props: { name: string; phone: string }) {
  return (
    <td>
      {props.name}
      <CellNote>{props.phone}</CellNote>
    </td>
  );
}

function OrdersTable(props: TableProps<SalesOrderRecord>) {
  if (props.page.total === 0) return <EmptyState message="No orders match." />;
  return (
    <>
      <OfficeTable
        head={
          <>
            <th>Bill</th>
            <th>Created</th>
            <th>Customer</th>
            <th>Status</th>
            <th className={NUMBER_CELL}>Total</th>
            <th className={NUMBER_CELL}>Paid</th>
            <th className={NUMBER_CELL}>Balance</th>
            <th>Created by</th>
          </>
        }
      >
        {props.page.items.map((order) => (
          <tr key={order.id}>
            <td>
              <BillLink id={order.id} number={order.orderNumber} onOpen={props.onOpenOrder} />
            </td>
            <td className="whitespace-nowrap">{formatDateTime(order.receivedAt)}</td>
            <CustomerCell name={order.customerName} phone={order.customerPhone} />
            <td>
              <StatusBadge status={order.status} />
            </td>
            <td className={NUMBER_CELL}>
              {formatInr(order.totalMinor)}
              {order.discountMinor > 0 ? (
                <CellNote>{formatInr(order.discountMinor)} off</CellNote>
              ) : null}
            </td>
            <td className={NUMBER_CELL}>{formatInr(order.paidMinor)}</td>
            <td className={NUMBER_CELL}>{formatInr(order.balanceMinor)}</td>
            <td>{order.staffName ?? "—"}</td>
          </tr>
        ))}
      </OfficeTable>
      <Pager offset={props.offset} total={props.page.total} onPage={props.onPage} />
    </>
  );
}

function TransactionsTable(props: TableProps<SalesTransactionRecord>) {
  if (props.page.total === 0) return <EmptyState message="No payments or refunds match." />;
  return (
    <>
      <OfficeTable
        head={
          <>
            <th>When</th>
            <th>Type</th>
            <th>Bill</th>
            <th>Customer</th>
            <th>Method</th>
            <th className={NUMBER_CELL}>Amount</th>
            <th>Taken by</th>
          </>
        }
      >
        {props.page.items.map((entry) => (
          <tr key={`${entry.kind}:${entry.id}`}>
            <td className="whitespace-nowrap">{formatDateTime(entry.at)}</td>
            <td>
              {entry.kind === "refund" ? (
                <ToneBadge tone="bad">Refund</ToneBadge>
              ) : (
                <ToneBadge tone="good">Payment</ToneBadge>
              )}
            </td>
            <td>
              <BillLink id={entry.orderId} number={entry.orderNumber} onOpen={props.onOpenOrder} />
            </td>
            <CustomerCell name={entry.customerName} phone={entry.customerPhone} />
            <td>
              {methodLabel(entry.method)}
              {entry.reference ? <CellNote>Ref {entry.reference}</CellNote> : null}
            </td>
            <td className={NUMBER_CELL}>
              {entry.kind === "refund" ? (
                <>
                  {MINUS}
                  {formatInr(entry.amountMinor)}
                  <CellNote>
                    By {entry.voidedByName ?? "unknown"}
                    {entry.voidReason ? `: ${entry.voidReason}` : ""}
                  </CellNote>
                </>
              ) : (
                formatInr(entry.amountMinor)
              )}
            </td>
            <td>{entry.staffName ?? "—"}</td>
          </tr>
        ))}
      </OfficeTable>
      <Pager offset={props.offset} total={props.page.total} onPage={props.onPage} />
    </>
  );
}

function Pager(props: { offset: number; total: number; onPage: (offset: number) => void }) {
  const pager = pagerState(props.offset, props.total);
  return (
    <div className="flex flex-wrap items-center justify-between gap-3 text-sm">
      <span>{pager.text}</span>
      <div className="flex gap-2">
        <Button
          size="sm"
          variant="outline"
          disabled={pager.previous === null}
          onClick={() => pager.previous !== null && props.onPage(pager.previous)}
        >
          Previous
        </Button>
        <Button
          size="sm"
          variant="outline"
          disabled={pager.next === null}
          onClick={() => pager.next !== null && props.onPage(pager.next)}
        >
          Next
        </Button>
      </div>
    </div>
  );
}
