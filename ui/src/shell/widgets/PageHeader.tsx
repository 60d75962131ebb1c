import type { ReactNode } from "react";

export function PageHeader(props: { title: string; subtitle?: string; actions?: ReactNode }) {
  return (
    <div className="counter-page-head">
      <div>
        <h1>{props.title}</h1>
        {props.subtitle ? <p>{props.subtitle}</p> : null}
      </div>
      {props.actions ? <div className="counter-page-actions">{props.actions}</div> : null}
    </div>
  );
}
