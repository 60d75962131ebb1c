// The shop's expenses between two shop dates with their total, recording an expense and (for the
// administrator) deleting one with a reason.
import { useState } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { Input } from "../primitives/input";
import { Select } from "../primitives/select";
import { formatInr } from "../shell/format/money";
import { useNotices } from "../shell/notices";
import { useAccount } from "../shell/session";
import { DeleteConfirm } from "../shell/widgets/DeleteConfirm";
import { EmptyState } from "../shell/widgets/EmptyState";
import { FormField } from "../shell/widgets/FormField";
import { PageHeader } from "../shell/widgets/PageHeader";
import { StatCard, statGridClasses } from "../shell/widgets/StatCard";
import {
  createExpense,
  deleteExpense,
  formatOfficeDate,
  listExpenses,
  optionalText,
  parseMoneyText,
  shopMonthStart,
  shopToday,
} from "./office-client";
import {
  ActionsHeading,
  FormButtons,
  FormRow,
  NUMBER_CELL,
  OfficeTable,
  PanelForm,
  type FormPanelProps,
  type TextKeys,
  textField,
} from "./OfficeTable";
import type { ExpenseRecord } from "./records";
import { useLatestReply } from "./use-latest-reply";
import { Page } from "../primitives/page";

export const AMOUNT_TEXT = "Enter an amount above zero, like 250 or 250.50.";

export const EXPENSE_METHODS: ReadonlyArray<[string, string]> = [
  ["cash", "Cash"],
  ["upi", "UPI"],
  ["card", "Card"],
  ["bank_transfer", "Bank transfer"],
  ["other", "Other"],
];

const methodLabel = (method: string) => EXPENSE_METHODS.find(([key]) => key === method)?.[1] ?? "";

interface ExpenseForm {
  date: string;
  category: string;
  amount: string;
  method: string;
  description: string;
  notes: string;
}

const newForm = (): ExpenseForm => ({
  date: shopToday(),
  category: "",
  amount: "",
  method: "cash",
  description: "",
  notes: "",
});

// The details cell: the description and notes that are there, or a dash.
export function expenseDetails(expense: Pick<ExpenseRecord, "description" | "notes">): string {
  const parts = [expense.description, expense.notes].filter((part): part is string => !!part);
  return parts.length > 0 ? parts.join(" · ") : "—";
}

export function ExpensesScreen() {
  const account = useAccount();
  const isAdmin = account.role === "admin";
  const { showError, setError, setNotice } = useNotices();
  const [from, setFrom] = useState(() => shopMonthStart());
  const [to, setTo] = useState(() => shopToday());
  const [category, setCategory] = useState("");
  const [reload, setReload] = useState(0);
  const [form, setForm] = useState<ExpenseForm | null>(null);
  const [saving, setSaving] = useState(false);
  const list = useLatestReply(
    () =>
      listExpenses({
        from: optionalText(from),
        to: optionalText(to),
        category: optionalText(category),
      }),
    [from, to, category, reload],
  );

  const save = async (state: ExpenseForm) => {
    const amountMinor = parseMoneyText(state.amount);
    if (!amountMinor) {
      setError(AMOUNT_TEXT);
      return;
    }
    setSaving(true);
    try {
      await createExpense({
        expenseDate: state.date,
        category: state.category.trim(),
        description: optionalText(state.description),
        amountMinor,
        paymentMethod: state.method,
        notes: optionalText(state.notes),
      });
      setForm(null);
      setReload((count) => count + 1);
      setNotice("Expense recorded.");
    } catch (failure) {
      showError(failure);
    } finally {
      setSaving(false);
    }
  };

  const remove = async (expense: ExpenseRecord, reason: string) => {
    try {
      await deleteExpense(expense.id, reason);
      setReload((count) => count + 1);
      setNotice("Expense deleted.");
    } catch (failure) {
      showError(failure);
    }
  };

  const categories = list?.categories ?? [];

  return (
    <Page>
      <PageHeader
        title="Expenses"
        subtitle="Dates are shop dates, and both the first and last day are included."
        actions={<Button onClick={() => setForm(newForm())}>Add expense</Button>}
      />
      <Card className="grid gap-3">
        <FormRow>
          <FormField label="From">
            <Input type="date" value={from} onChange={(event) => setFrom(event.target.value)} />
          </FormField>
          <FormField label="To">
            <Input type="date" value={to} onChange={(event) => setTo(event.target.value)} />
          </FormField>
          <FormField label="Category">
            <Select value={category} onChange={(event) => setCategory(event.target.value)}>
              <option value="">All categories</option>
              {categories.map((name) => (
                <option key={name} value={name}>
                  {name}
                </option>
              ))}
            </Select>
          </FormField>
        </FormRow>
        <div role="group" aria-label="Date range" className="flex flex-wrap gap-2">
          <Button
            variant="outline"
            size="sm"
            onClick={() => {
              setFrom(shopMonthStart());
              setTo(shopToday());
            }}
          >
            This month
          </Button>
          <Button
            variant="outline"
            size="sm"
            onClick={() => {
              setFrom("");
              setTo("");
            }}
          >
            All time
          </Button>
        </div>
      </Card>
      {list ? (
        <div className={statGridClasses}>
          <StatCard
            label="Total spent"
            value={formatInr(list.totalMinor)}
            hint="In the selected dates"
            tone="warn"
          />
          <StatCard
            label="Expenses"
            value={list.matching}
            hint={
              list.matching > list.items.length
                ? `Showing the latest ${list.items.length}`
                : undefined
            }
          />
        </div>
      ) : null}
      {form ? (
        <ExpenseFormPanel
          form={form}
          categories={categories}
          saving={saving}
          onChange={setForm}
          onSave={(state) => void save(state)}
          onCancel={() => setForm(null)}
        />
      ) : null}
      <Card>
        {list === null ? null : list.items.length === 0 ? (
          <EmptyState message="No expenses in these dates." />
        ) : (
          <OfficeTable
            head={
              <>
                <th>Date</th>
                <th>Category</th>
                <th>Details</th>
                <th>Paid by</th>
                <th className={NUMBER_CELL}>Amount</th>
                <th>Recorded by</th>
                {isAdmin ? <ActionsHeading /> : null}
              </>
            }
          >
            {list.items.map((expense) => (
              <tr key={expense.id}>
                <td className="whitespace-nowrap">{formatOfficeDate(expense.expenseDate)}</td>
                <td>{expense.category}</td>
                <td>{expenseDetails(expense)}</td>
                <td>{methodLabel(expense.paymentMethod)}</td>
                <td className={NUMBER_CELL}>{formatInr(expense.amountMinor)}</td>
                <td>{expense.createdByName ?? "—"}</td>
                {isAdmin ? (
                  <td>
                    <DeleteConfirm
                      what={`this ${formatInr(expense.amountMinor)} ${expense.category} expense (profit for ${formatOfficeDate(expense.expenseDate)} will change)`}
                      onConfirm={(reason) => remove(expense, reason)}
                    />
                  </td>
                ) : null}
              </tr>
            ))}
          </OfficeTable>
        )}
      </Card>
    </Page>
  );
}

function ExpenseFormPanel(
  props: FormPanelProps<ExpenseForm> & {
    categories: string[];
  },
) {
  const { form } = props;
  const field = (key: TextKeys<ExpenseForm>) => textField(props, key);
  return (
    <PanelForm title="Add expense" onSubmit={() => props.onSave(form)}>
      <FormRow>
        <FormField label="Date">
          <Input type="date" max={shopToday()} {...field("date")} />
        </FormField>
        <FormField label="Category">
          <Input
            maxLength={60}
            list="expense-categories"
            placeholder="Rent, Electricity, Detergent..."
            {...field("category")}
          />
        </FormField>
        <FormField label="Amount (₹)">
          <Input inputMode="decimal" {...field("amount")} />
        </FormField>
        <FormField label="Paid by">
          <Select {...field("method")}>
            {EXPENSE_METHODS.map(([key, label]) => (
              <option key={key} value={key}>
                {label}
              </option>
            ))}
          </Select>
        </FormField>
      </FormRow>
      <datalist id="expense-categories">
        {props.categories.map((name) => (
          <option key={name} value={name} />
        ))}
      </datalist>
      <FormField label="Description (optional)">
        <Input maxLength={200} {...field("description")} />
      </FormField>
      <FormField label="Notes (optional)">
        <textarea maxLength={500} {...field("notes")} />
      </FormField>
      <FormButtons save="Save expense" saving={props.saving} onCancel={props.onCancel} />
    </PanelForm>
  );
}
