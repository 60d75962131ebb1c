// The table panel of the back-office lists, and the small pieces their cells share.
import type { ReactNode } from "react";
import { Badge } from "../primitives/badge";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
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

// What a screen hands one of its panel forms.
export interface FormPanelProps<Form> {
  form: Form;
  saving: boolean;
  onChange: (form: Form) => void;
  onSave: (form: Form) => void;
  onCancel: () => void;
}

export type TextKeys<Form> = { [K in keyof Form]: Form[K] extends string ? K : never }[keyof Form];

// The value and change handler of one text field of a panel form.
export function textField<Form>(props: FormPanelProps<Form>, key: TextKeys<Form>) {
  return {
    value: props.form[key] as string,
    onChange: (event: { target: { value: string } }) =>
      props.onChange({ ...props.form, [key]: event.target.value }),
  };
}

// A panel form of the back office: labelled and headed by its title.
export function PanelForm(props: {
  title: string;
  heading?: string;
  onSubmit: () => void;
  children: ReactNode;
}) {
  return (
    <Card asChild>
      <form
        className="grid gap-4"
        aria-label={props.title}
        onSubmit={(event) => {
          event.preventDefault();
          props.onSubmit();
        }}
      >
        <h2>{props.heading ?? props.title}</h2>
        {props.children}
      </form>
    </Card>
  );
}

// The submit and cancel buttons of a panel form; both wait while its command runs.
export function FormButtons(props: { save: string; saving: boolean; onCancel: () => void }) {
  return (
    <FormRow>
      <Button type="submit" disabled={props.saving}>
        {props.saving ? "Saving..." : props.save}
      </Button>
      <Button variant="outline" disabled={props.saving} onClick={props.onCancel}>
        Cancel
      </Button>
    </FormRow>
  );
}

export function FormRow(props: { children: ReactNode }) {
  return (
    <div className="flex flex-wrap items-end gap-3 [&>label]:min-w-[12rem] [&>label]:flex-1">
      {props.children}
    </div>
  );
}
