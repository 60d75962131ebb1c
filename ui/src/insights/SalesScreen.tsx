// Historical sales for the administrator: a period and filters, the figures and graph they give,
// and the matching orders or payments page by page. Each request follows the state it was made
// for; a reply that a newer request replaced, or that arrives after the screen was left, is
// dropped, and what was shown before stays until the newest reply is in.
import { useReducer, useState } from "react";
import { Button } from "../primitives/button";
import { useNotices } from "../shell/notices";
import { useDebouncedRequest } from "../shell/use-debounced-request";
import { PageHeader } from "../shell/widgets/PageHeader";
import { useOpenOrder } from "../orders/open-order";
import {
  salesOrders,
  salesSeries,
  salesStaffOptions,
  salesSummary,
  salesTransactions,
  type SalesSeries,
  type SalesSummary,
  type StaffOption,
} from "./insights-client";
import { SalesDetail, type SalesPages } from "./SalesDetail";
import { SalesFigures } from "./SalesFigures";
import { SalesFilters } from "./SalesFilters";
import {
  bucketUsed,
  figuresRequest,
  initialSalesState,
  offeredBuckets,
  periodProblem,
  salesScreenReducer,
  tableRequest,
  type TableRequest,
} from "./sales-screen-state";
import { useSalesView } from "./sales-view";
import { Page } from "../primitives/page";

// Asked as soon as the state settles: the wait only folds the changes of one moment into one
// request.
const AT_ONCE = 0;

interface Figures {
  summary: SalesSummary;
  series: SalesSeries;
}

export function SalesScreen() {
  const { salesView } = useSalesView();
  const { setError } = useNotices();
  const { openOrderById } = useOpenOrder();
  const [state, dispatch] = useReducer(salesScreenReducer, salesView, (view) =>
    initialSalesState(view, new Date()),
  );
  const [staff, setStaff] = useState<StaffOption[]>([]);
  const [figures, setFigures] = useState<Figures | null>(null);
  const [pages, setPages] = useState<SalesPages>({ orders: null, transactions: null });

  useDebouncedRequest("staff", AT_ONCE, salesStaffOptions, setStaff, setError);

  const figuresAsked = figuresRequest(state);
  useDebouncedRequest(
    figuresAsked?.key ?? null,
    AT_ONCE,
    async () => {
      const { filter, bucket } = figuresAsked!;
      const [summary, series] = await Promise.all([
        salesSummary(filter),
        salesSeries(filter, bucket),
      ]);
      return { summary, series };
    },
    setFigures,
    setError,
  );

  const tableAsked = tableRequest(state);
  useDebouncedRequest(
    tableAsked?.key ?? null,
    AT_ONCE,
    () => loadTablePage(tableAsked!),
    (page) => setPages((shown) => ({ ...shown, ...page })),
    setError,
  );

  const problem = periodProblem(state);
  return (
    <Page>
      <PageHeader
        title="Sales"
        subtitle="Historical figures for administrators."
        actions={
          <Button variant="outline" onClick={() => dispatch({ type: "refresh", now: new Date() })}>
            Refresh
          </Button>
        }
      />
      <SalesFilters state={state} dispatch={dispatch} staff={staff} problem={problem} />
      {figures && !problem ? (
        <SalesFigures
          summary={figures.summary}
          series={figures.series}
          offered={offeredBuckets(state)}
          used={bucketUsed(state)}
          dispatch={dispatch}
        />
      ) : null}
      <SalesDetail
        tab={state.tab}
        offset={state.offset}
        pages={problem ? null : pages}
        dispatch={dispatch}
        onOpenOrder={(id) => void openOrderById(id)}
      />
    </Page>
  );
}

// Each tab keeps the last page it was given until its next one arrives.
function loadTablePage(request: TableRequest): Promise<Partial<SalesPages>> {
  const { filter, offset, limit } = request;
  return request.tab === "orders"
    ? salesOrders(filter, offset, limit).then((orders) => ({ orders }))
    : salesTransactions(filter, offset, limit).then((transactions) => ({ transactions }));
}
