// The money block of the order detail page: the totals, the payment history and, while the order
// can still be paid or handed over, the pickup form.
import type { OrderDetail } from "../orders/records";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { formatInr } from "../shell/format/money";
import { methodLabel } from "../shell/format/labels";
import { formatDateTime } from "../shell/format/shop-time";
import { FormField } from "../shell/widgets/FormField";
import { PICKUP_METHODS } from "../orders/pickup-payment";
import { asPaymentOrder } from "../orders/payment-records";
import type { PickupPaymentModel } from "../orders/use-pickup-payment";

// pickup: the pickup form's model while the order can still be paid or handed over, else null.
// The host draws the hand-over ticks with the item lines, from the same model.
export function MoneyBlock(props: {
  order: OrderDetail;
  pickup: PickupPaymentModel | null;
  busy: boolean;
}) {
  const order = asPaymentOrder(props.order);
  return (
    <section aria-label="Payment" className="grid gap-3">
      <dl className="grid grid-cols-3 gap-2">
        <Figure label="Total" paise={order.totalMinor} />
        <Figure label="Paid" paise={order.paidMinor} />
        <Figure label="Balance" paise={Math.max(0, order.balanceMinor)} />
      </dl>
      {order.payments.length > 0 ? (
        <ul aria-label="Payment history" className="grid gap-1">
          {order.payments.map((payment) => (
            <li key={payment.id} className="flex justify-between gap-2">
              <span>{formatDateTime(payment.at)}</span>
              <span>{methodLabel(payment.method)}</span>
              {payment.voided ? <span>Cancelled</span> : null}
              <span>{formatInr(payment.amountMinor)}</span>
            </li>
          ))}
        </ul>
      ) : null}
      {props.pickup ? <PickupForm model={props.pickup} busy={props.busy} /> : null}
    </section>
  );
}

function Figure(props: { label: string; paise: number }) {
  return (
    <div>
      <dt>{props.label}</dt>
      <dd>{formatInr(props.paise)}</dd>
    </div>
  );
}

// busy: the host's busy flag (the root's, a reprint, or this form sending).
function PickupForm(props: { model: PickupPaymentModel; busy: boolean }) {
  const { model, busy } = props;
  const locked = model.splitPending || busy;
  return (
    <form
      className="grid gap-3"
      onSubmit={(event) => {
        event.preventDefault();
        void model.submit();
      }}
    >
      {model.method === "split" ? (
        <>
          <FormField label="Cash amount (₹)">
            <Input
              inputMode="decimal"
              placeholder="0"
              value={model.cashText}
              disabled={locked}
              onChange={(event) => model.setCashText(event.target.value)}
            />
          </FormField>
          <FormField label="UPI amount (₹)">
            <Input
              inputMode="decimal"
              placeholder="0"
              value={model.upiText}
              disabled={locked}
              onChange={(event) => model.setUpiText(event.target.value)}
            />
          </FormField>
          <p>
            Combined {formatInr(model.combinedMinor)} · Balance after{" "}
            {formatInr(model.balanceAfterMinor)}
          </p>
          {busy ? null : model.splitPending ? (
            <p role="status">
              Retry the same Cash + UPI payment to confirm it before taking another payment.
            </p>
          ) : model.splitSaved ? (
            <p role="status">The Cash and UPI payments are saved. Hand over the items to finish.</p>
          ) : null}
        </>
      ) : (
        <FormField label="Amount received now (₹)">
          <Input
            inputMode="decimal"
            placeholder="0"
            value={model.amountText}
            disabled={busy}
            onChange={(event) => model.setAmountText(event.target.value)}
          />
        </FormField>
      )}
      <div role="group" aria-label="Payment method" className="flex flex-wrap gap-2">
        {PICKUP_METHODS.map((choice) => (
          <Button
            key={choice.value}
            variant={model.method === choice.value ? "default" : "outline"}
            aria-pressed={model.method === choice.value}
            disabled={locked}
            onClick={() => model.setMethod(choice.value)}
          >
            {choice.label}
          </Button>
        ))}
      </div>
      {model.problem ? (
        <p role="alert" className="text-sm font-semibold text-destructive">
          {model.problem}
        </p>
      ) : null}
      <Button type="submit" className="w-full" disabled={busy || model.problem !== ""}>
        {model.actionLabel}
      </Button>
    </form>
  );
}
