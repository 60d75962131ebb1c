// Every saved print job of the shop, those that still need attention first, each resumable or
// retryable on its own.
import { useState } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { EmptyState } from "../shell/widgets/EmptyState";
import { PageHeader } from "../shell/widgets/PageHeader";
import { useOpenOrder } from "../tracking/open-order";
import { JobActions, JobRow, UncertainReview } from "./JobRow";
import { usePrinting } from "./print-jobs";
import { attentionFirst } from "./print-job-texts";
import type { PrintJobRecord } from "./records";
import { usePrintActions } from "./use-print-actions";

const UNCERTAIN_WARNINGS = {
  tags: "Some tags may already be printed. To avoid duplicates, open the order and use Reprint selected tags to print only the missing tags.",
  bill: "Check the printer first; confirm only if you need another copy.",
};

export function PrintQueueScreen() {
  const { printJobs, loadPrintJobs } = usePrinting();
  const { retryJob, resumeJob } = usePrintActions();
  const { openOrderById } = useOpenOrder();
  // The one job whose uncertain warning is open.
  const [reviewing, setReviewing] = useState<string | null>(null);

  const stateActions = (job: PrintJobRecord) => {
    if (job.state === "pending") {
      return <Button onClick={() => void resumeJob(job)}>Resume this job</Button>;
    }
    if (job.state === "failed") {
      return <Button onClick={() => void retryJob(job)}>Retry this job</Button>;
    }
    if (job.state !== "uncertain") return null;
    if (reviewing !== job.id) {
      return (
        <Button variant="outline" onClick={() => setReviewing(job.id)}>
          Review uncertain job
        </Button>
      );
    }
    return (
      <UncertainReview
        warning={job.kind === "tags" ? UNCERTAIN_WARNINGS.tags : UNCERTAIN_WARNINGS.bill}
        confirmLabel="Confirm reprint"
        onConfirm={() => {
          setReviewing(null);
          void retryJob(job);
        }}
        onCancel={() => setReviewing(null)}
      />
    );
  };

  return (
    <section className="counter-page">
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
          <ul className="m-0 list-none p-0">
            {attentionFirst(printJobs).map((job) => (
              <JobRow
                key={job.id}
                job={job}
                title={
                  <strong>
                    {job.orderNumber} · {job.kind === "bill" ? "Canon bill" : "TSC tags"}
                  </strong>
                }
              >
                <JobActions>
                  <Button variant="outline" onClick={() => void openOrderById(job.orderId)}>
                    Open order
                  </Button>
                  {stateActions(job)}
                </JobActions>
              </JobRow>
            ))}
          </ul>
        )}
      </Card>
    </section>
  );
}
