// The table of the back-office lists and the reports, and the small pieces their cells share.
import type { ReactNode } from "react";
import { Badge } from "../primitives/badge";
import { cn } from "../primitives/cn";

const TABLE_CELLS =
  "w-full border-collapse text-sm [&_td]:border-t [&_td]:border-border [&_td]:px-3 [&_td]:py-2 [&_td]:align-top [&_th]:px-3 [&_th]:py-2 [&_th]:text-left [&_th]:font-semibold [&_th]:text-muted-foreground";

export function OfficeTable(props: { head: ReactNode; children: ReactNode; foot?: ReactNode }) {
  return (
    <div className="overflow-x-auto">
      <table className={TABLE_CELLS}>
        <thead>
          <tr>{props.head}</tr>
        </thead>
        <tbody>{props.children}</tbody>
        {props.foot ? <tfoot>{props.foot}</tfoot> : null}
      </table>
    </div>
  );
}

// The heading of the row actions: read by assistive technology only.
export function ActionsHeading() {
  return (
    <th>
      <span className="sr-only">Actions</span>
    </th>
  );
}

// Right-aligned figures.
export const NUMBER_CELL = "!text-right tabular-nums";

export function CellNote(props: { children: ReactNode }) {
  return <small className="block text-xs text-muted-foreground">{props.children}</small>;
}

export type BadgeTone = "good" | "warn" | "bad";

const TONES: Record<BadgeTone, string> = {
  good: "border-transparent bg-success text-success-foreground",
  warn: "border-transparent bg-accent text-accent-foreground",
  bad: "border-transparent bg-destructive text-destructive-foreground",
};

export function ToneBadge(props: { tone: BadgeTone; children: ReactNode }) {
  return <Badge className={cn(TONES[props.tone])}>{props.children}</Badge>;
}
