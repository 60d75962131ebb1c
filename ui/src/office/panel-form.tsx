// The panel forms of the back-office screens: their frame, their rows and buttons, and what a
// screen hands one of them.
import type { ReactNode } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { FormField } from "../shell/widgets/FormField";

// What a screen hands one of its panel forms.
export interface FormPanelProps<Form> {
  form: Form;
  saving: boolean;
  onChange: (form: Form) => void;
  onSave: (form: Form) => void;
  onCancel: () => void;
}

type TextKeys<Form> = { [K in keyof Form]: Form[K] extends string ? K : never }[keyof Form];

interface TextField {
  value: string;
  onChange: (event: { target: { value: string } }) => void;
}

// The value and change handler of each text field of a panel form, by the field's key.
export function textFields<Form>(props: FormPanelProps<Form>) {
  return (key: TextKeys<Form>): TextField => ({
    value: props.form[key] as string,
    onChange: (event: { target: { value: string } }) =>
      props.onChange({ ...props.form, [key]: event.target.value }),
  });
}

// A panel form's save, cancel and progress, from what its screen handed it.
export function panelActions<Form>(props: FormPanelProps<Form>) {
  return {
    saving: props.saving,
    onCancel: props.onCancel,
    onSubmit: () => props.onSave(props.form),
  };
}

// A panel form of the back office: labelled and headed by its title, its fields, then its save
// and cancel buttons.
export function PanelForm(props: {
  title: string;
  heading?: string;
  save: string;
  saving: boolean;
  onSubmit: () => void;
  onCancel: () => void;
  // The record's free-text notes, drawn last among the fields.
  notes?: TextField;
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
        {props.notes ? (
          <FormField label="Notes (optional)">
            <textarea maxLength={500} {...props.notes} />
          </FormField>
        ) : null}
        <FormButtons save={props.save} saving={props.saving} onCancel={props.onCancel} />
      </form>
    </Card>
  );
}

// The submit and cancel buttons of a panel form; both wait while its command runs.
function FormButtons(props: { save: string; saving: boolean; onCancel: () => void }) {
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
