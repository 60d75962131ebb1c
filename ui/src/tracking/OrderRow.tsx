// One order of the Orders / Pickup list: the main line opens it, the customer's name searches by
// their phone, and the actions preview the bill or move the order to the trash.
import { memo } from "react";
import { Button } from "../primitives/button";
import { formatInr } from "../shell/format/money";
import { BillNumber } from "./BillNumber";
import { pickupState } from "./pickup";
import { PickupChip } from "./PickupChip";
import type { OrderSummary } from "./records";
import { TrashControls } from "./TrashControls";

export interface OrderRowActions {
  open: (orderId: string) => void;
  showCustomer: (phone: string) => void;
  preview: (orderId: string, orderNumber: string) => void;
  trash: (orderId: string, orderNumber: string) => void;
  requestTrash: (orderId: string, orderNumber: string, reason: string) => void;
}

interface OrderRowProps {
  order: OrderSummary;
  admin: boolean;
  busy: boolean;
  actions: OrderRowActions;
}

// A reply that brings a row back unchanged, or a change elsewhere on the page (the counts, the
// loading line, a keystroke), leaves the row as drawn: a page of fifty rows is most of the work
// of every render of the list.
function sameRow(before: OrderRowProps, after: OrderRowProps): boolean {
  if (before.admin !== after.admin || before.busy !== after.busy) return false;
  if (before.actions !== after.actions) return false;
  const fields = Object.keys(after.order) as (keyof OrderSummary)[];
  return (
    fields.length === Object.keys(before.order).length &&
    fields.every((field) => before.order[field] === after.order[field])
  );
}

export const OrderRow = memo(function OrderRow(props: OrderRowProps) {
  const { order, actions } = props;
  const state = pickupState(order.status, order.pieceCount, order.handedOverCount);
  return (
    <li className="counter-order-row">
      <div className="counter-order-main">
        <button
          type="button"
          className="counter-order-open"
          aria-label={`Open bill ${order.orderNumber}`}
          disabled={props.busy}
          onClick={() => actions.open(order.id)}
        >
          <BillNumber value={order.orderNumber} />
          <span className="counter-order-items">{order.itemsText || "—"}</span>
          <PickupChip state={state} />
          <span className="counter-order-money">
            <span>{formatInr(order.totalMinor)}</span>
            {state !== "cancelled" && order.balanceMinor > 0 ? (
              <span className="counter-order-due">Due {formatInr(order.balanceMinor)}</span>
            ) : null}
          </span>
        </button>
        <p>
          <button
            type="button"
            className="counter-link"
            onClick={() => actions.showCustomer(order.customerPhone)}
          >
            {order.customerName}
          </button>{" "}
          {order.customerPhone}
        </p>
        {order.matchReason ? <p className="counter-order-reason">{order.matchReason}</p> : null}
      </div>
      <div className="counter-order-actions">
        <Button
          variant="outline"
          className="counter-touch"
          disabled={props.busy}
          onClick={() => actions.preview(order.id, order.orderNumber)}
        >
          Preview
        </Button>
        <TrashControls
          admin={props.admin}
          busy={props.busy}
          onMove={() => actions.trash(order.id, order.orderNumber)}
          onRequest={(reason) => actions.requestTrash(order.id, order.orderNumber, reason)}
        />
      </div>
    </li>
  );
}, sameRow);
