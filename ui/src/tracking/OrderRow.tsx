// One order of the Orders / Pickup list: the main line opens it, the customer's name searches by
// their phone, and the actions preview the bill or move the order to the trash.
import { memo } from "react";
import { Button } from "../primitives/button";
import { formatInr } from "../shell/format/money";
import { sameFields } from "../shell/same-fields";
import { BillNumber } from "./BillNumber";
import { pickupState } from "./pickup";
import { PickupChip } from "./PickupChip";
import type { OrderSummary } from "./records";
import { TrashControls } from "./TrashControls";
import { TextButton } from "../primitives/text-button";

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
  return before.actions === after.actions && sameFields(before.order, after.order);
}

export const OrderRow = memo(function OrderRow(props: OrderRowProps) {
  const { order, actions } = props;
  const state = pickupState(order.status, order.pieceCount, order.handedOverCount);
  return (
    <li className="grid grid-cols-[minmax(0,1fr)_12rem] gap-3 rounded-[12px] border border-counter-card-line bg-counter-surface px-[14px] py-3 max-[900px]:grid-cols-[minmax(0,1fr)]">
      <div>
        <button
          type="button"
          className="grid w-full grid-cols-[auto_minmax(0,1fr)_auto_auto] items-center gap-3 text-left max-[900px]:grid-cols-[auto_minmax(0,1fr)]"
          aria-label={`Open bill ${order.orderNumber}`}
          disabled={props.busy}
          onClick={() => actions.open(order.id)}
        >
          <BillNumber value={order.orderNumber} />
          <span>{order.itemsText || "—"}</span>
          <PickupChip state={state} />
          <span className="grid justify-items-end">
            <span>{formatInr(order.totalMinor)}</span>
            {state !== "cancelled" && order.balanceMinor > 0 ? (
              <span className="text-[13px] text-counter-bad-ink">
                Due {formatInr(order.balanceMinor)}
              </span>
            ) : null}
          </span>
        </button>
        <p>
          <TextButton onClick={() => actions.showCustomer(order.customerPhone)}>
            {order.customerName}
          </TextButton>{" "}
          {order.customerPhone}
        </p>
        {order.matchReason ? (
          <p className="text-[12px] text-counter-quiet-ink">{order.matchReason}</p>
        ) : null}
      </div>
      <div className="grid content-start gap-2">
        <Button
          variant="outline"
          size="touch"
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
