// The Sales screen's filter panel: the period, the payment methods, the staff member, the search
// and the discounted-only switch. Every change goes to the screen's state as one action.
import type { Dispatch } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { Input } from "../primitives/input";
import { Select } from "../primitives/select";
import { methodLabel } from "../shell/format/labels";
import { formatWallClock } from "../shell/format/shop-time";
import { FormField } from "../shell/widgets/FormField";
import { ChoiceChips } from "./choice-chips";
import type { StaffOption } from "./insights-client";
import {
  FILTER_METHODS,
  PERIOD_CHOICES,
  salesPeriod,
  type RangeFields,
  type SalesAction,
  type SalesScreenState,
} from "./sales-screen-state";
import { fieldClasses } from "../primitives/label";

const METHOD_CHOICES = FILTER_METHODS.map((method) => [method, methodLabel(method)] as const);

const RANGE_FIELDS: ReadonlyArray<[keyof RangeFields, string, "date" | "time", string?]> = [
  ["fromDate", "From date", "date"],
  ["fromTime", "From time", "time"],
  ["toDate", "To date", "date", "Up to, not including"],
  ["toTime", "To time", "time"],
];

export function SalesFilters(props: {
  state: SalesScreenState;
  dispatch: Dispatch<SalesAction>;
  staff: StaffOption[];
  problem: string | undefined;
}) {
  const { state, dispatch, problem } = props;
  const period = salesPeriod(state);
  return (
    <Card asChild className="grid gap-4">
      <section aria-label="Sales filters">
        <ChoiceChips
          label="Period"
          choices={PERIOD_CHOICES}
          isChosen={(id) => state.preset === id}
          onChoose={(preset) => dispatch({ type: "preset", preset, now: new Date() })}
        />
        {state.preset === "custom" ? (
          <div className="flex flex-wrap items-start gap-3 [&>label]:min-w-[10rem] [&>label]:flex-1">
            {RANGE_FIELDS.map(([field, label, type, hint]) => (
              <FormField key={field} label={label} hint={hint}>
                <Input
                  type={type}
                  value={state.range[field]}
                  onChange={(event) =>
                    dispatch({ type: "range", field, value: event.target.value })
                  }
                />
              </FormField>
            ))}
          </div>
        ) : null}
        {problem ? (
          <p role="alert" className="m-0 font-semibold text-counter-bad-ink">
            {problem}
          </p>
        ) : (
          <p className="m-0 text-sm text-counter-quiet-ink">
            Period: {formatWallClock(period.from)} up to, not including,{" "}
            {formatWallClock(period.to)} (shop time).
          </p>
        )}
        <div className={fieldClasses}>
          <span>Payment method</span>
          <ChoiceChips
            label="Payment method"
            choices={METHOD_CHOICES}
            isChosen={(method) => state.methods.includes(method)}
            onChoose={(method) => dispatch({ type: "method", method })}
          />
        </div>
        <div className="flex flex-wrap items-end gap-3 [&>*]:min-w-[14rem] [&>*]:flex-1">
          <FormField
            label="Staff"
            hint="Orders by who created them; money by who took the payment."
          >
            <Select
              value={state.staffId}
              onChange={(event) => dispatch({ type: "staff", staffId: event.target.value })}
            >
              <option value="">All staff</option>
              {props.staff.map((option) => (
                <option key={option.id} value={option.id}>
                  {option.fullName}
                </option>
              ))}
            </Select>
          </FormField>
          <form
            role="search"
            className="flex items-end gap-2 [&>label]:flex-1"
            onSubmit={(event) => {
              event.preventDefault();
              dispatch({ type: "applySearch" });
            }}
          >
            <FormField label="Search" hint="Bill number, customer name or phone">
              <Input
                type="search"
                maxLength={100}
                value={state.typedSearch}
                onChange={(event) => dispatch({ type: "typeSearch", text: event.target.value })}
              />
            </FormField>
            <Button type="submit" variant="outline">
              Search
            </Button>
          </form>
        </div>
        <label className="flex items-center gap-2 text-sm font-semibold text-counter-label-ink">
          <input
            type="checkbox"
            checked={state.discountedOnly}
            onChange={(event) => dispatch({ type: "discountedOnly", on: event.target.checked })}
          />
          Discounted orders only
        </label>
      </section>
    </Card>
  );
}
