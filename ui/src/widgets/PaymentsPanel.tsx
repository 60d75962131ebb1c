// The "Payments" panel of the bill-edit screen: every payment of the order, and a void with a
// reason for one that still counts. The screen shares its saving flag with the bill save.
import { useState } from "react";
import type { OrderDetail } from "../orders/records";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { formatInr } from "../shell/format/money";
import { methodLabel } from "../shell/format/labels";
import { formatDateTime } from "../shell/format/shop-time";
import { useNotices } from "../shell/notices";
import { counterVoidPayment } from "../orders/payment-commands";
import { asPaymentOrder } from "../orders/payment-records";

export const VOIDED_NOTICE =
  "Payment voided. Give the money back to the customer if it was already taken.";

export function PaymentsPanel(props: {
  order: OrderDetail;
  saving: boolean;
  setSaving: (saving: boolean) => void;
  // The returned order is shown and the page goes back to the order detail.
  onVoided: (order: OrderDetail) => void;
}) {
  const { setNotice, showError } = useNotices();
  const order = asPaymentOrder(props.order);
  const [openId, setOpenId] = useState<string | null>(null);
  const [reason, setReason] = useState("");
  const close = () => {
    setOpenId(null);
    setReason("");
  };
  const confirm = async (paymentId: string) => {
    props.setSaving(true);
    try {
      const voided = await counterVoidPayment(order.orderId, paymentId, reason.trim());
      close();
      props.onVoided(voided);
      setNotice(VOIDED_NOTICE);
    } catch (failure) {
      showError(failure);
    } finally {
      props.setSaving(false);
    }
  };
  return (
    <section aria-label="Payments" className="grid gap-2">
      <h2>Payments</h2>
      {order.payments.length === 0 ? <p>No payments were taken.</p> : null}
      <ul className="grid gap-2">
        {order.payments.map((payment) => (
          <li key={payment.id} className="flex justify-between gap-2">
            <span>{formatDateTime(payment.at)}</span>
            <span>{methodLabel(payment.method)}</span>
            <span>{formatInr(payment.amountMinor)}</span>
            {payment.voided ? (
              <span>Voided</span>
            ) : openId === payment.id ? (
              // The reason takes the button's place, so the row it voids stays in view.
              <span className="flex gap-2">
                <Input
                  placeholder="Reason"
                  aria-label="Reason for voiding"
                  maxLength={200}
                  value={reason}
                  onChange={(event) => setReason(event.target.value)}
                />
                <Button
                  disabled={props.saving || [...reason.trim()].length < 3}
                  onClick={() => void confirm(payment.id)}
                >
                  Confirm void
                </Button>
                <Button variant="outline" onClick={close}>
                  Keep payment
                </Button>
              </span>
            ) : (
              <Button
                variant="outline"
                disabled={props.saving}
                onClick={() => {
                  setOpenId(payment.id);
                  setReason("");
                }}
              >
                {`Void ${formatInr(payment.amountMinor)} payment`}
              </Button>
            )}
          </li>
        ))}
      </ul>
      {order.payments.some((payment) => !payment.voided) ? (
        <p>A voided payment stays in the history. Hand the money back to the customer yourself.</p>
      ) : null}
    </section>
  );
}
