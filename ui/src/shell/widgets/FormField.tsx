import type { ReactNode } from "react";
import { fieldClasses } from "../../primitives/label";

export function FormField(props: { label: string; children: ReactNode; hint?: ReactNode }) {
  return (
    <label className={fieldClasses}>
      <span>{props.label}</span>
      {props.children}
      {props.hint ? <small>{props.hint}</small> : null}
    </label>
  );
}
