import type { ReactNode } from "react";
import { Card } from "../../primitives/card";
import { cn } from "../../primitives/cn";

export type StatTone = "neutral" | "good" | "warn" | "bad";

export function StatCard(props: {
  label: string;
  value: ReactNode;
  hint?: ReactNode;
  tone?: StatTone;
  onClick?: () => void;
}) {
  const tone = props.tone ?? "neutral";
  const classes = cn("counter-stat flex flex-col gap-1.5", tone);
  const content = (
    <>
      <span className="counter-section-label">{props.label}</span>
      <strong className="counter-stat-value">{props.value}</strong>
      {props.hint ? <small className="counter-stat-hint">{props.hint}</small> : null}
    </>
  );
  if (props.onClick) {
    return (
      <Card asChild size="figure">
        <button
          type="button"
          className={cn(
            classes,
            "clickable h-full w-full text-left hover:border-counter-chosen-line focus-visible:outline focus-visible:outline-2 focus-visible:outline-offset-2 focus-visible:outline-ring",
          )}
          onClick={props.onClick}
        >
          {content}
        </button>
      </Card>
    );
  }
  return (
    <Card size="figure" className={classes}>
      {content}
    </Card>
  );
}
