// The money block of the order detail page: the totals, the payment history and, while the order
// can still be paid or handed over, the pickup form.
import type { OrderDetail } from "../intake/records";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { formatInr } from "../shell/format/money";
import { methodLabel } from "../shell/format/labels";
import { formatDateTime } from "../shell/format/shop-time";
import { FormField } from "../shell/widgets/FormField";
import { PICKUP_METHODS, remainingPieces } from "./pickup-payment";
import { asPaymentOrder } from "./records";
import { usePickupPayment, type PickupPaymentModel } from "./use-pickup-payment";

export function MoneyBlock(props: { order: OrderDetail; showOrder: (order: OrderDetail) => void }) {
  const order = asPaymentOrder(props.order);
  const open = order.status !== "cancelled" && order.status !== "collected";
  return (
    <section aria-label="Money" className="grid gap-3">
      {order.status === "cancelled" ? (
        <p>This order was cancelled. Nothing can be paid or handed over.</p>
      ) : null}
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
      {open ? (
        // A new form for each order: nothing typed for one order reaches another.
        <PickupForm key={order.orderId} order={props.order} showOrder={props.showOrder} />
      ) : null}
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

function PickupForm(props: { order: OrderDetail; showOrder: (order: OrderDetail) => void }) {
  const model = usePickupPayment(props.order, props.showOrder);
  const locked = model.splitPending || model.busy;
  return (
    <form
      className="grid gap-3"
      onSubmit={(event) => {
        event.preventDefault();
        void model.submit();
      }}
    >
      <HandOverTicks model={model} />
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
          {model.busy ? null : model.splitPending ? (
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
            disabled={model.busy}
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
      {model.problem ? <p role="alert">{model.problem}</p> : null}
      <Button type="submit" className="w-full" disabled={model.busy || model.problem !== ""}>
        {model.actionLabel}
      </Button>
    </form>
  );
}

// The item lines that still have pieces to hand over, each ticked while it is chosen.
function HandOverTicks(props: { model: PickupPaymentModel }) {
  const lines = props.model.order.lines.filter((line) => remainingPieces(line) > 0);
  if (lines.length === 0) return null;
  return (
    <ul className="grid gap-1">
      {lines.map((line) => (
        <li key={line.itemId}>
          <label className="flex items-center gap-2">
            <input
              type="checkbox"
              checked={props.model.chosen.includes(line.itemId)}
              onChange={() => props.model.toggle(line.itemId)}
            />
            {`Hand over ${line.quantity} × ${line.garment} · ${line.service}`}
          </label>
        </li>
      ))}
    </ul>
  );
}
