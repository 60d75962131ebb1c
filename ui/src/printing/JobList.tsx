// The job rows both print screens draw: each job's title, state and last error, the buttons its
// state offers, and the warning box that an uncertain job opens before it may be printed again.
// The list keeps at most one such box open: opening another job's closes the first.
import { useState, type ReactNode } from "react";
import { Button } from "../primitives/button";
import { JobError, JobStateBadge } from "./JobStateBadge";
import type { PrintJobRecord } from "../orders/print-records";
import { usePrintActions } from "../orders/use-print-actions";

// The buttons of a job's state, in the words of the page that draws them.
export interface JobActionTexts {
  resume: string;
  retry: string;
  review: string;
  confirm: string;
  warning: string;
}

export function JobList(props: {
  jobs: PrintJobRecord[];
  title: (job: PrintJobRecord) => ReactNode;
  texts: (job: PrintJobRecord) => JobActionTexts;
  // Buttons drawn before the state's own.
  leading?: (job: PrintJobRecord) => ReactNode;
}) {
  const [reviewing, setReviewing] = useState<string | null>(null);
  return (
    <ul className="m-0 list-none p-0">
      {props.jobs.map((job) => (
        <li
          key={job.id}
          className="flex flex-col gap-2 border-b border-counter-line py-3 last:border-b-0"
        >
          <div className="flex flex-wrap items-center gap-3">
            {props.title(job)}
            <JobStateBadge state={job.state} />
          </div>
          <JobError text={job.lastError} />
          <div className="flex flex-wrap items-center gap-2">
            {props.leading?.(job)}
            <JobStateActions
              job={job}
              texts={props.texts(job)}
              reviewing={reviewing === job.id}
              setReviewing={(open) => setReviewing(open ? job.id : null)}
            />
          </div>
        </li>
      ))}
    </ul>
  );
}

// pending: resume; failed: retry; uncertain: review, then confirm (a retry with the
// confirmation) or cancel (which only closes the box).
function JobStateActions(props: {
  job: PrintJobRecord;
  texts: JobActionTexts;
  reviewing: boolean;
  setReviewing: (open: boolean) => void;
}) {
  const { job, texts, reviewing, setReviewing } = props;
  const { retryJob, resumeJob } = usePrintActions();
  if (job.state === "pending") {
    return <Button onClick={() => void resumeJob(job)}>{texts.resume}</Button>;
  }
  if (job.state === "failed") {
    return <Button onClick={() => void retryJob(job)}>{texts.retry}</Button>;
  }
  if (job.state !== "uncertain") return null;
  if (!reviewing) {
    return (
      <Button variant="outline" onClick={() => setReviewing(true)}>
        {texts.review}
      </Button>
    );
  }
  return (
    <div
      role="alert"
      className="flex flex-col gap-2 rounded-lg border border-dashed border-counter-job-uncertain-line bg-counter-job-uncertain p-3 text-sm text-counter-warn-ink"
    >
      <p className="m-0">{texts.warning}</p>
      <div className="flex flex-wrap items-center gap-2">
        <Button
          size="sm"
          onClick={() => {
            setReviewing(false);
            void retryJob(job);
          }}
        >
          {texts.confirm}
        </Button>
        <Button size="sm" variant="outline" onClick={() => setReviewing(false)}>
          Cancel
        </Button>
      </div>
    </div>
  );
}
