// The job rows both print screens draw: each job's title, state and last error, the buttons its
// state offers, and the warning box that an uncertain job opens before it may be printed again.
// The list keeps at most one such box open: opening another job's closes the first.
import { memo, useState, type Dispatch, type ReactNode, type SetStateAction } from "react";
import { Button } from "../primitives/button";
import { sameFields } from "../shell/same-fields";
import { useSteadyCallbacks } from "../shell/use-steady-callbacks";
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

// How a page words and decorates its rows. Each is kept for the page's life (a module's function
// or a callback), as a row is drawn again whenever one of them changes.
export interface JobListLook {
  title: (job: PrintJobRecord) => ReactNode;
  texts: (job: PrintJobRecord) => JobActionTexts;
  // Buttons drawn before the state's own.
  leading?: (job: PrintJobRecord) => ReactNode;
}

interface JobActions {
  retryJob: (job: PrintJobRecord) => Promise<unknown>;
  resumeJob: (job: PrintJobRecord) => Promise<unknown>;
}

export function JobList(props: JobListLook & { jobs: PrintJobRecord[] }) {
  const [reviewing, setReviewing] = useState<string | null>(null);
  const { retryJob, resumeJob } = usePrintActions();
  const actions = useSteadyCallbacks<JobActions>({ retryJob, resumeJob });
  return (
    <ul className="m-0 list-none p-0">
      {props.jobs.map((job) => (
        <JobRow
          key={job.id}
          job={job}
          title={props.title}
          texts={props.texts}
          leading={props.leading}
          reviewing={reviewing === job.id}
          setReviewing={setReviewing}
          actions={actions}
        />
      ))}
    </ul>
  );
}

interface JobRowProps extends JobListLook {
  job: PrintJobRecord;
  reviewing: boolean;
  setReviewing: Dispatch<SetStateAction<string | null>>;
  actions: JobActions;
}

// A reply that brings the list back unchanged leaves every row as drawn: two hundred kept jobs
// are most of the work of each render of the queue.
function sameRow(before: JobRowProps, after: JobRowProps): boolean {
  return (
    before.reviewing === after.reviewing &&
    before.title === after.title &&
    before.texts === after.texts &&
    before.leading === after.leading &&
    before.setReviewing === after.setReviewing &&
    before.actions === after.actions &&
    sameFields(before.job, after.job)
  );
}

const JobRow = memo(function JobRow(props: JobRowProps) {
  const { job, setReviewing } = props;
  return (
    <li className="flex flex-col gap-2 border-b border-counter-line py-3 last:border-b-0">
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
          reviewing={props.reviewing}
          setReviewing={(open) => setReviewing(open ? job.id : null)}
          actions={props.actions}
        />
      </div>
    </li>
  );
}, sameRow);

// pending: resume; failed: retry; uncertain: review, then confirm (a retry with the
// confirmation) or cancel (which only closes the box).
function JobStateActions(props: {
  job: PrintJobRecord;
  texts: JobActionTexts;
  reviewing: boolean;
  setReviewing: (open: boolean) => void;
  actions: JobActions;
}) {
  const { job, texts, reviewing, setReviewing } = props;
  const { retryJob, resumeJob } = props.actions;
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
