import {
  CircleCheck,
  CircleX,
  Clock,
  LoaderCircle,
  TriangleAlert,
  type LucideIcon,
} from "lucide-react";
import { cn } from "../primitives/cn";
import { jobStateLabel } from "../orders/print-job-texts";

// Each state's icon and colours; the sent and failed states share the notice and error lines'
// colours.
const LOOKS: Record<string, { icon: LucideIcon; spin?: boolean; colours: string }> = {
  pending: {
    icon: Clock,
    colours: "bg-counter-job-pending text-counter-job-pending-ink border-counter-job-pending-line",
  },
  submitting: {
    icon: LoaderCircle,
    spin: true,
    colours:
      "bg-counter-job-submitting text-counter-job-submitting-ink border-counter-job-submitting-line",
  },
  submitted: {
    icon: CircleCheck,
    colours: "bg-counter-notice text-counter-good-ink border-counter-job-submitted-line",
  },
  failed: {
    icon: CircleX,
    colours: "bg-counter-error text-counter-bad-ink border-counter-danger-line",
  },
  uncertain: {
    icon: TriangleAlert,
    colours:
      "border-dashed bg-counter-job-uncertain text-counter-warn-ink border-counter-job-uncertain-line",
  },
};

export function JobStateBadge(props: { state: string }) {
  const look = LOOKS[props.state] ?? LOOKS.pending;
  const Icon = look.icon;
  return (
    <span
      data-slot="job-state"
      data-state={props.state}
      className={cn(
        "inline-flex items-center gap-1.5 whitespace-nowrap rounded-full border px-2.5 py-0.5 text-[13px] font-bold",
        look.colours,
      )}
    >
      {/* Tailwind's spin turns once a second. */}
      <Icon size={15} aria-hidden="true" className={look.spin ? "animate-spin" : undefined} />
      {jobStateLabel(props.state)}
    </span>
  );
}

// A job's last error, under its row.
export function JobError(props: { text: unknown }) {
  if (typeof props.text !== "string" || props.text === "") return null;
  return <p className="m-0 text-sm text-counter-job-error-ink">{props.text}</p>;
}
