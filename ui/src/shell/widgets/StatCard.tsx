import type { ReactNode } from "react";
import { Card } from "../../primitives/card";
import { cn } from "../../primitives/cn";
import { sectionLabelClasses } from "../../primitives/label";

// The row of figures a page leads with, as many to a line as fit.
export const statGridClasses = "grid grid-cols-[repeat(auto-fill,minmax(190px,1fr))] gap-[14px]";

export type StatTone = "neutral" | "good" | "warn" | "bad";

const VALUE_INK: Record<StatTone, string> = {
  neutral: "text-counter-heading",
  good: "text-counter-good-ink",
  warn: "text-counter-warn-ink",
  bad: "text-counter-bad-ink",
};

export function StatCard(props: {
  label: string;
  value: ReactNode;
  hint?: ReactNode;
  tone?: StatTone;
  onClick?: () => void;
}) {
  const tone = props.tone ?? "neutral";
  const classes = "flex flex-col gap-1.5";
  const content = (
    <>
      <span data-slot="stat-label" className={sectionLabelClasses}>
        {props.label}
      </span>
      <strong data-slot="stat-value" className={cn("text-[24px]", VALUE_INK[tone])}>
        {props.value}
      </strong>
      {props.hint ? (
        <small className="text-[12px] text-counter-quiet-ink">{props.hint}</small>
      ) : null}
    </>
  );
  if (props.onClick) {
    return (
      <Card asChild size="figure">
        <button
          type="button"
          data-stat={tone}
          className={cn(
            classes,
            "h-full w-full text-left hover:border-counter-chosen-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-ring",
          )}
          onClick={props.onClick}
        >
          {content}
        </button>
      </Card>
    );
  }
  return (
    <Card size="figure" data-stat={tone} className={classes}>
      {content}
    </Card>
  );
}
