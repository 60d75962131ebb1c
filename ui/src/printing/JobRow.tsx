// The frame both print screens draw a job in: its title, state and last error, the buttons its
// state offers, and the warning box that an uncertain job opens before it may be printed again.
import type { ReactNode } from "react";
import { Button } from "../primitives/button";
import { JobError, JobStateBadge } from "./JobStateBadge";
import type { PrintJobRecord } from "./records";

export function JobRow(props: { job: PrintJobRecord; title: ReactNode; children?: ReactNode }) {
  return (
    <li className="flex flex-col gap-2 border-b border-counter-line py-3 last:border-b-0">
      <div className="flex flex-wrap items-center gap-3">
        {props.title}
        <JobStateBadge state={props.job.state} />
      </div>
      <JobError text={props.job.lastError} />
      {props.children}
    </li>
  );
}

export function JobActions(props: { children: ReactNode }) {
  return <div className="flex flex-wrap items-center gap-2">{props.children}</div>;
}

// Shown in place of a print button until someone has looked at the printer: confirming retries
// with the confirmation, cancelling only closes the box.
export function UncertainReview(props: {
  warning: string;
  confirmLabel: string;
  onConfirm: () => void;
  onCancel: () => void;
}) {
  return (
    <div
      role="alert"
      className="flex flex-col gap-2 rounded-lg border border-dashed border-[var(--counter-job-uncertain-line)] bg-[var(--counter-job-uncertain)] p-3 text-sm text-[var(--counter-warn-ink)]"
    >
      <p className="m-0">{props.warning}</p>
      <JobActions>
        <Button size="sm" onClick={props.onConfirm}>
          {props.confirmLabel}
        </Button>
        <Button size="sm" variant="outline" onClick={props.onCancel}>
          Cancel
        </Button>
      </JobActions>
    </div>
  );
}
