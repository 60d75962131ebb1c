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
import { FormField } from "../shell/widgets/FormField";
import { StatCard } from "../shell/widgets/StatCard";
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
import { ActionsHeading, NUMBER_CELL } from "../widgets/OfficeTable";
import { FormRow, PanelForm, panelActions, textFields, type FormPanelProps } from "./panel-form";
import { OfficeScreen, useOfficeActions } from "./OfficeScreen";
import type { ExpenseRecord } from "./records";
import { useLatestReply } from "../shell/use-latest-reply";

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
  const { setError } = useNotices();
  const { version, run, deleteButton, panel } = useOfficeActions();
  const [from, setFrom] = useState(() => shopMonthStart());
  const [to, setTo] = useState(() => shopToday());
  const [category, setCategory] = useState("");
  const [form, setForm] = useState<ExpenseForm | null>(null);
  const list = useLatestReply(
    () =>
      listExpenses({
        from: optionalText(from),
        to: optionalText(to),
        category: optionalText(category),
      }),
    [from, to, category, version],
  );

  const save = (state: ExpenseForm) => {
    const amountMinor = parseMoneyText(state.amount);
    if (!amountMinor) {
      setError(AMOUNT_TEXT);
      return;
    }
    void run(
      () =>
        createExpense({
          expenseDate: state.date,
          category: state.category.trim(),
          description: optionalText(state.description),
          amountMinor,
          paymentMethod: state.method,
          notes: optionalText(state.notes),
        }),
      () => setForm(null),
      "Expense recorded.",
    );
  };

  const categories = list?.categories ?? [];

  return (
    <OfficeScreen
      title="Expenses"
      subtitle="Dates are shop dates, and both the first and last day are included."
      add="Add expense"
      onAdd={() => setForm(newForm())}
      items={list?.items ?? null}
      empty="No expenses in these dates."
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
      row={(expense) => (
        <tr key={expense.id}>
          <td className="whitespace-nowrap">{formatOfficeDate(expense.expenseDate)}</td>
          <td>{expense.category}</td>
          <td>{expenseDetails(expense)}</td>
          <td>{methodLabel(expense.paymentMethod)}</td>
          <td className={NUMBER_CELL}>{formatInr(expense.amountMinor)}</td>
          <td>{expense.createdByName ?? "—"}</td>
          {isAdmin ? (
            <td>
              {deleteButton(
                `this ${formatInr(expense.amountMinor)} ${expense.category} expense (profit for ${formatOfficeDate(expense.expenseDate)} will change)`,
                (reason) => deleteExpense(expense.id, reason),
                "Expense deleted.",
              )}
            </td>
          ) : null}
        </tr>
      )}
      figures={
        list && (
          <>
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
          </>
        )
      }
      filters={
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
      }
    >
      {form ? <ExpenseFormPanel {...panel(form, setForm, save)} categories={categories} /> : null}
    </OfficeScreen>
  );
}

function ExpenseFormPanel(
  props: FormPanelProps<ExpenseForm> & {
    categories: string[];
  },
) {
  const field = textFields(props);
  return (
    <PanelForm
      title="Add expense"
      save="Save expense"
      {...panelActions(props)}
      notes={field("notes")}
    >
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
    </PanelForm>
  );
}
