// Every saved print job of the shop, those that still need attention first, each resumable or
// retryable on its own.
import { useCallback, useMemo } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { EmptyState } from "../shell/widgets/EmptyState";
import { PageHeader } from "../shell/widgets/PageHeader";
import { useOpenOrder } from "../orders/open-order";
import { JobList, type JobActionTexts } from "./JobList";
import { usePrinting } from "../orders/print-jobs";
import { attentionFirst } from "../orders/print-job-texts";
import type { PrintJobRecord } from "../orders/print-records";
import { Page } from "../primitives/page";

const UNCERTAIN_WARNINGS = {
  tags: "Some tags may already be printed. To avoid duplicates, open the order and use Reprint selected tags to print only the missing tags.",
  bill: "Check the printer first; confirm only if you need another copy.",
};

const title = (job: PrintJobRecord) => (
  <strong>
    {job.orderNumber} · {job.kind === "bill" ? "Canon bill" : "TSC tags"}
  </strong>
);

const texts = (job: PrintJobRecord): JobActionTexts => ({
  resume: "Resume this job",
  retry: "Retry this job",
  review: "Review uncertain job",
  confirm: "Confirm reprint",
  warning: job.kind === "tags" ? UNCERTAIN_WARNINGS.tags : UNCERTAIN_WARNINGS.bill,
});

export function PrintQueueScreen() {
  const { printJobs, loadPrintJobs } = usePrinting();
  const { openOrderById } = useOpenOrder();
  const jobs = useMemo(() => attentionFirst(printJobs), [printJobs]);
  const leading = useCallback(
    (job: PrintJobRecord) => (
      <Button variant="outline" onClick={() => void openOrderById(job.orderId)}>
        Open order
      </Button>
    ),
    [openOrderById],
  );

  return (
    <Page>
      <PageHeader
        title="Saved print queue"
        subtitle="Pending output remains saved across app restarts. Resume or retry each printer job independently."
        actions={
          <Button variant="outline" onClick={() => void loadPrintJobs()}>
            Refresh queue
          </Button>
        }
      />
      <Card>
        {jobs.length === 0 ? (
          <EmptyState message="No saved print jobs." />
        ) : (
          <JobList jobs={jobs} title={title} texts={texts} leading={leading} />
        )}
      </Card>
    </Page>
  );
}
