// The skeleton of the back-office list screens: the page header with its add button, what a screen
// shows above its list (filters, figures, an open form), and the list's card, which shows nothing
// while the list loads and a sentence while it is empty. useOfficeActions runs a screen's saves and
// deletions one way: the list is read again and the notice line says what happened.
import { useState, type ReactNode } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { cn } from "../primitives/cn";
import { Page } from "../primitives/page";
import { useNotices } from "../shell/notices";
import { useAccount } from "../shell/session";
import { DeleteConfirm } from "../shell/widgets/DeleteConfirm";
import { EmptyState } from "../shell/widgets/EmptyState";
import { PageHeader } from "../shell/widgets/PageHeader";
import { statGridClasses } from "../shell/widgets/StatCard";
import { OfficeTable } from "../widgets/OfficeTable";
import type { FormPanelProps } from "./panel-form";

export function OfficeScreen<Item>(props: {
  title: string;
  subtitle: string;
  add: string;
  onAdd: () => void;
  // What narrows the list, drawn under the header.
  filters?: ReactNode;
  // The stat cards of the list: null until it is read.
  figures?: ReactNode;
  // Drawn between the figures and the list: the panel forms that are open.
  children?: ReactNode;
  items: Item[] | null;
  empty: string;
  head: ReactNode;
  row: (item: Item) => ReactNode;
  // Drawn in the list's card, below the table.
  footnote?: ReactNode;
  // A panel beside the list: the list sits in a grid that gives the panel a column while it shows.
  side?: { panel: ReactNode };
}) {
  const { items, side } = props;
  const list = (
    <Card>
      {items === null ? null : items.length === 0 ? (
        <EmptyState message={props.empty} />
      ) : (
        <>
          <OfficeTable head={props.head}>{items.map((item) => props.row(item))}</OfficeTable>
          {props.footnote}
        </>
      )}
    </Card>
  );
  return (
    <Page>
      <PageHeader
        title={props.title}
        subtitle={props.subtitle}
        actions={<Button onClick={props.onAdd}>{props.add}</Button>}
      />
      {props.filters}
      {props.figures ? <div className={statGridClasses}>{props.figures}</div> : null}
      {props.children}
      {side ? (
        <div
          className={cn(
            "grid items-start gap-5",
            side.panel && "min-[961px]:grid-cols-[minmax(0,1fr)_clamp(400px,34vw,500px)]",
          )}
        >
          {list}
          {side.panel}
        </div>
      ) : (
        list
      )}
    </Page>
  );
}

export function useOfficeActions() {
  const account = useAccount();
  const { showError, setNotice } = useNotices();
  // Counts the changes made here: a list that names it among its inputs is read again after each.
  const [version, setVersion] = useState(0);
  const [saving, setSaving] = useState(false);

  const changed = (notice: string) => {
    setVersion((count) => count + 1);
    setNotice(notice);
  };

  // A refusal leaves the form open with what was typed.
  const run = async <Saved,>(
    save: () => Promise<Saved>,
    close: (saved: Saved) => void,
    notice: string,
  ) => {
    setSaving(true);
    try {
      close(await save());
      changed(notice);
    } catch (failure) {
      showError(failure);
    } finally {
      setSaving(false);
    }
  };

  const remove = async (drop: () => Promise<unknown>, notice: string, after?: () => void) => {
    try {
      await drop();
      after?.();
      changed(notice);
    } catch (failure) {
      showError(failure);
    }
  };

  // The administrator's delete button of a row, which asks for a reason; staff see none.
  const deleteButton = (
    what: string,
    drop: (reason: string) => Promise<unknown>,
    notice: string,
  ) =>
    account.role === "admin" ? (
      <DeleteConfirm what={what} onConfirm={(reason) => remove(() => drop(reason), notice)} />
    ) : null;

  // What a screen hands the panel form it shows; cancel closes the form.
  const panel = <Form,>(
    form: Form,
    setForm: (form: Form | null) => void,
    onSave: (form: Form) => void,
  ): FormPanelProps<Form> => ({
    form,
    saving,
    onChange: setForm,
    onSave,
    onCancel: () => setForm(null),
  });

  return { version, saving, run, remove, deleteButton, panel };
}
