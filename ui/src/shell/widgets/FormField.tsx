import type { ReactNode } from "react";

export function FormField(props: { label: string; children: ReactNode; hint?: ReactNode }) {
  return (
    <label className="counter-field">
      <span>{props.label}</span>
      {props.children}
      {props.hint ? <small>{props.hint}</small> : null}
    </label>
  );
}
