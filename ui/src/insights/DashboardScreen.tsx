// The administrator's day and month at a glance: ten figure cards, the last 14 shop days as a
// graph and the latest orders. The graph's days come from the shop date the core reports, never
// from this machine's clock. The order and money cards lead into the Sales screen.
import { useState } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { CellNote, NUMBER_CELL, OfficeTable } from "../widgets/OfficeTable";
import { useLatestReply } from "../shell/use-latest-reply";
import { useOpenOrder } from "../orders/open-order";
import { formatInr } from "../shell/format/money";
import { lastDaysRange } from "../shell/format/sales-periods";
import { formatDateTime, formatShopDate } from "../shell/format/shop-time";
import { EmptyState } from "../shell/widgets/EmptyState";
import { PageHeader } from "../shell/widgets/PageHeader";
import { StatCard, statGridClasses } from "../shell/widgets/StatCard";
import { dashboardOverview, salesSeries } from "./insights-client";
import { BillLink, StatusBadge } from "./order-cells";
import type { DashboardOverview, SalesOrderRecord, SalesSeries } from "./records";
import { SalesChart } from "./sales-chart";
import { useSalesView } from "./sales-view";
import { dashboardCards, type DashboardCard } from "./dashboard-cards";
import { Page } from "../primitives/page";

export const GRAPH_DAYS = 14;

interface DashboardReplies {
  overview: DashboardOverview;
  series: SalesSeries;
}

async function loadDashboard(): Promise<DashboardReplies> {
  const overview = await dashboardOverview();
  const series = await salesSeries(lastDaysRange(overview.todayDate, GRAPH_DAYS), "day");
  return { overview, series };
}

function CardRow(props: { cards: DashboardCard[] }) {
  const { openSales } = useSalesView();
  return (
    <div className={statGridClasses}>
      {props.cards.map(({ opens, ...card }) => (
        <StatCard
          key={card.label}
          label={card.label}
          value={card.value}
          hint={card.hint}
          tone={card.tone}
          onClick={opens ? () => openSales(opens) : undefined}
        />
      ))}
    </div>
  );
}

function RecentOrders(props: { orders: SalesOrderRecord[] }) {
  const { openOrderById } = useOpenOrder();
  if (props.orders.length === 0) return <EmptyState message="No orders yet." />;
  return (
    <OfficeTable
      head={
        <>
          <th>Bill</th>
          <th>Created</th>
          <th>Customer</th>
          <th>Status</th>
          <th className={NUMBER_CELL}>Total</th>
        </>
      }
    >
      {props.orders.map((order) => (
        <tr key={order.id}>
          <td>
            <BillLink
              id={order.id}
              number={order.orderNumber}
              onOpen={(id) => void openOrderById(id)}
            />
          </td>
          <td>{formatDateTime(order.receivedAt)}</td>
          <td>
            {order.customerName}
            <CellNote>{order.customerPhone}</CellNote>
          </td>
          <td>
            <StatusBadge status={order.status} />
          </td>
          <td className={NUMBER_CELL}>{formatInr(order.totalMinor)}</td>
        </tr>
      ))}
    </OfficeTable>
  );
}

export function DashboardScreen() {
  const [reload, setReload] = useState(0);
  const replies = useLatestReply(loadDashboard, [reload]);

  if (!replies) {
    return (
      <Page>
        <PageHeader title="Dashboard" subtitle="Loading..." />
      </Page>
    );
  }

  const { overview, series } = replies;
  const cards = dashboardCards(overview);
  return (
    <Page>
      <PageHeader
        title="Dashboard"
        subtitle={`Figures for today, ${formatShopDate(overview.todayDate)}, and the month so far.`}
        actions={
          <Button variant="outline" onClick={() => setReload((count) => count + 1)}>
            Refresh
          </Button>
        }
      />
      <h2>Today</h2>
      <CardRow cards={cards.today} />
      <h2>This month</h2>
      <CardRow cards={cards.month} />
      <Card className="grid gap-3">
        <h2>Last {GRAPH_DAYS} days</h2>
        <SalesChart
          points={series.points}
          bucket="day"
          title={`Sales for the last ${GRAPH_DAYS} days`}
        />
      </Card>
      <Card className="grid gap-3">
        <h2>Recent orders</h2>
        <RecentOrders orders={overview.recentOrders} />
      </Card>
    </Page>
  );
}
