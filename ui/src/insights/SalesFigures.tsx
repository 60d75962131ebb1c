// The Sales screen's figures for one filter: the six cards, the sales graph with its detail
// choice, and the breakdowns by method, staff and service.
import type { Dispatch } from "react";
import { CellNote, NUMBER_CELL } from "../widgets/OfficeTable";
import { Card } from "../primitives/card";
import type { SeriesBucket } from "../shell/format/sales-periods";
import { EmptyState } from "../shell/widgets/EmptyState";
import { StatCard, statGridClasses } from "../shell/widgets/StatCard";
import { ChoiceChips } from "./choice-chips";
import type { SalesSeries, SalesSummary } from "./insights-client";
import { SalesChart } from "./sales-chart";
import { methodRows, salesCards, serviceRows, staffRows, type BreakdownRow } from "./sales-figures";
import type { SalesAction } from "./sales-screen-state";
import { sectionLabelClasses } from "../primitives/label";
import { cn } from "../primitives/cn";

const BUCKET_LABELS: Record<SeriesBucket, string> = {
  hour: "Hourly",
  day: "Daily",
  month: "Monthly",
};

export function SalesFigures(props: {
  summary: SalesSummary;
  series: SalesSeries;
  offered: SeriesBucket[];
  used: SeriesBucket;
  dispatch: Dispatch<SalesAction>;
}) {
  const { summary, series } = props;
  return (
    <>
      <div className={statGridClasses}>
        {salesCards(summary).map((card) => (
          <StatCard key={card.label} {...card} />
        ))}
      </div>
      <ul className="m-0 grid gap-1 pl-5 text-sm text-counter-quiet-ink">
        <li>
          Billed counts orders created in the period; Collected counts payments taken in the period.
        </li>
        <li>
          The staff filter follows who created each order, but for money it follows who took the
          payment.
        </li>
      </ul>
      <Card asChild className="grid gap-3">
        <section aria-label="Sales graph">
          <div className="flex flex-wrap items-center justify-between gap-3">
            <h2>Sales graph</h2>
            <ChoiceChips
              label="Graph detail"
              choices={props.offered.map((bucket) => [bucket, BUCKET_LABELS[bucket]] as const)}
              isChosen={(bucket) => bucket === props.used}
              onChoose={(bucket) => props.dispatch({ type: "bucket", bucket })}
            />
          </div>
          <SalesChart
            points={series.points}
            bucket={series.bucket}
            title={`${BUCKET_LABELS[series.bucket]} sales`}
          />
        </section>
      </Card>
      <div className="grid gap-4 [grid-template-columns:repeat(auto-fit,minmax(260px,1fr))]">
        <BreakdownPanel
          title="By payment method"
          empty="No payments."
          rows={methodRows(summary.byMethod)}
        />
        <BreakdownPanel
          title="By staff"
          empty="No staff activity."
          rows={staffRows(summary.byStaff)}
        />
        <BreakdownPanel
          title="By service"
          empty="No orders."
          rows={serviceRows(summary.byService)}
        />
      </div>
    </>
  );
}

function BreakdownPanel(props: { title: string; empty: string; rows: BreakdownRow[] }) {
  return (
    <Card asChild>
      <section aria-label={props.title}>
        <h3 className={cn(sectionLabelClasses, "m-0 mb-2")}>{props.title}</h3>
        {props.rows.length === 0 ? (
          <EmptyState message={props.empty} />
        ) : (
          <table className="w-full border-collapse text-sm [&_td]:border-t [&_td]:border-border [&_td]:py-2 [&_td]:align-top">
            <tbody>
              {props.rows.map((row) => (
                <tr key={row.key}>
                  <td>
                    {row.name}
                    <CellNote>{row.detail}</CellNote>
                  </td>
                  <td className={NUMBER_CELL}>{row.value}</td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
    </Card>
  );
}
