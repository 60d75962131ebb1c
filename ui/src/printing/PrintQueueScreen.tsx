// Every saved print job of the shop, those that still need attention first, each resumable or
// retryable on its own.
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { EmptyState } from "../shell/widgets/EmptyState";
import { PageHeader } from "../shell/widgets/PageHeader";
import { useOpenOrder } from "../orders/open-order";
import { JobList } from "./JobList";
import { usePrinting } from "../orders/print-jobs";
import { attentionFirst } from "../orders/print-job-texts";
import { Page } from "../primitives/page";

const UNCERTAIN_WARNINGS = {
  tags: "Some tags may already be printed. To avoid duplicates, open the order and use Reprint selected tags to print only the missing tags.",
  bill: "Check the printer first; confirm only if you need another copy.",
};

export function PrintQueueScreen() {
  const { printJobs, loadPrintJobs } = usePrinting();
  const { openOrderById } = useOpenOrder();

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
        {printJobs.length === 0 ? (
          <EmptyState message="No saved print jobs." />
        ) : (
          <JobList
            jobs={attentionFirst(printJobs)}
            title={(job) => (
              <strong>
                {job.orderNumber} · {job.kind === "bill" ? "Canon bill" : "TSC tags"}
              </strong>
            )}
            texts={(job) => ({
              resume: "Resume this job",
              retry: "Retry this job",
              review: "Review uncertain job",
              confirm: "Confirm reprint",
              warning: job.kind === "tags" ? UNCERTAIN_WARNINGS.tags : UNCERTAIN_WARNINGS.bill,
            })}
            leading={(job) => (
              <Button variant="outline" onClick={() => void openOrderById(job.orderId)}>
                Open order
              </Button>
            )}
          />
        )}
      </Card>
    </Page>
  );
}
