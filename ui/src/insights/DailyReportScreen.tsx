// The current shop day's money bill by bill for everyone at the counter, with its totals, and the
// button that saves all of it as a CSV file through the program's save dialog.
import { useRef, useState } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { NUMBER_CELL, OfficeTable } from "../widgets/OfficeTable";
import { useLatestReply } from "../shell/use-latest-reply";
import { formatInr } from "../shell/format/money";
import { useNotices } from "../shell/notices";
import { EmptyState } from "../shell/widgets/EmptyState";
import { PageHeader } from "../shell/widgets/PageHeader";
import {
  DAILY_REPORT_COLUMNS,
  DAILY_REPORT_DISPLAY_LIMIT,
  dailyReport,
  exportDailyReportCsv,
} from "./daily-report-client";
import type { DailyReport, DailyReportAmounts } from "./records";
import { Page } from "../primitives/page";

const AMOUNT_KEYS: ReadonlyArray<keyof DailyReportAmounts> = [
  "billedMinor",
  "cashMinor",
  "upiMinor",
  "otherMinor",
  "refundedMinor",
  "netMinor",
];

function AmountCells(props: { amounts: DailyReportAmounts }) {
  return AMOUNT_KEYS.map((key) => (
    <td key={key} className={NUMBER_CELL}>
      {formatInr(props.amounts[key])}
    </td>
  ));
}

function ReportTable(props: { report: DailyReport }) {
  const { report } = props;
  return (
    <Card>
      <OfficeTable
        head={DAILY_REPORT_COLUMNS.map((heading, index) => (
          <th key={heading} className={index < 2 ? undefined : NUMBER_CELL}>
            {heading}
          </th>
        ))}
        foot={
          <tr>
            <th scope="row">{report.shopDate}</th>
            <th scope="row">TOTAL</th>
            <AmountCells amounts={report.totals} />
          </tr>
        }
      >
        {report.rows.length === 0 ? (
          <tr>
            <td colSpan={DAILY_REPORT_COLUMNS.length}>
              <EmptyState message="No activity on this shop day." />
            </td>
          </tr>
        ) : (
          report.rows.slice(0, DAILY_REPORT_DISPLAY_LIMIT).map((row) => (
            <tr key={row.billNumber}>
              <td>{report.shopDate}</td>
              <td>{row.billNumber}</td>
              <AmountCells amounts={row} />
            </tr>
          ))
        )}
      </OfficeTable>
    </Card>
  );
}

export function DailyReportScreen() {
  const { showError, setNotice } = useNotices();
  const [reload, setReload] = useState(0);
  const [exporting, setExporting] = useState(false);
  const loaded = useLatestReply(dailyReport, [reload]);
  const latestLoaded = useRef(loaded);
  latestLoaded.current = loaded;
  // The report last written to a file, shown over the load it replaced until a newer load arrives.
  const [exported, setExported] = useState<{
    report: DailyReport;
    over: DailyReport | null;
  } | null>(null);
  const report = exported && exported.over === loaded ? exported.report : loaded;

  const exportCsv = async () => {
    setExporting(true);
    try {
      const written = await exportDailyReportCsv();
      if (written) {
        setExported({ report: written.report, over: latestLoaded.current });
        setNotice(`Saved ${written.path}.`);
      }
    } catch (failure) {
      showError(failure);
    } finally {
      setExporting(false);
    }
  };

  return (
    <Page>
      <PageHeader
        title="Daily report"
        subtitle="All staff's qualifying activity for the current shop day (IST)."
        actions={
          report ? (
            <>
              <Button variant="outline" onClick={() => setReload((count) => count + 1)}>
                Refresh
              </Button>
              <Button disabled={exporting} onClick={() => void exportCsv()}>
                Export CSV
              </Button>
            </>
          ) : undefined
        }
      />
      {report ? (
        <>
          <p>
            Shop date: <strong>{report.shopDate}</strong>
          </p>
          {report.rows.length > DAILY_REPORT_DISPLAY_LIMIT ? (
            <p>
              Showing the first {DAILY_REPORT_DISPLAY_LIMIT} of {report.rows.length} bills. Export
              CSV saves every bill.
            </p>
          ) : null}
          <ReportTable report={report} />
        </>
      ) : (
        <p>Loading...</p>
      )}
    </Page>
  );
}
