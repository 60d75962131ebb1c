import type { ReactNode } from "react";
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
  const content = (
    <>
      <span className="counter-section-label">{props.label}</span>
      <strong className="counter-stat-value">{props.value}</strong>
      {props.hint ? <small className="counter-stat-hint">{props.hint}</small> : null}
    </>
  );
  if (props.onClick) {
    return (
      <button
        type="button"
        className={cn("counter-stat", tone, "clickable")}
        onClick={props.onClick}
      >
        {content}
      </button>
    );
  }
  return <div className={cn("counter-stat", tone)}>{content}</div>;
}
