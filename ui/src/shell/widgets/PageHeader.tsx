import type { ReactNode } from "react";

export function PageHeader(props: { title: string; subtitle?: string; actions?: ReactNode }) {
  return (
    <div className="flex flex-wrap items-end justify-between gap-4">
      <div>
        <h1 className="m-0 text-[24px] font-bold text-counter-heading">{props.title}</h1>
        {props.subtitle ? (
          <p className="mb-0 mt-1 text-[14px] text-counter-quiet-ink">{props.subtitle}</p>
        ) : null}
      </div>
      {props.actions ? <div className="flex flex-wrap gap-2">{props.actions}</div> : null}
    </div>
  );
}
