// The order detail page: one saved order with what is still at the shop and what is owed, the
// pickup form that takes the payment and hands the garments over, and the bill's print and trash
// actions.
import { EditBillButton } from "../widgets/EditBillButton";
import type { OrderDetail } from "../orders/records";
import { MoneyBlock } from "../widgets/MoneyBlock";
import { remainingPieces } from "../orders/pickup-payment";
import { asPaymentOrder, type OrderLine } from "../orders/payment-records";
import { usePickupPayment, type PickupPaymentModel } from "../orders/use-pickup-payment";
import { Button } from "../primitives/button";
import { usePreview } from "../orders/bill-preview";
import { usePrinting } from "../orders/print-jobs";
import { usePrintActions } from "../orders/use-print-actions";
import { useActivity } from "../shell/activity";
import { formatInr } from "../shell/format/money";
import { formatDateTime } from "../shell/format/shop-time";
import { useNavigation } from "../shell/navigation-context";
import { useNotices } from "../shell/notices";
import { useAccount } from "../shell/session";
import { useOpenOrder } from "../orders/open-order";
import { useOrderQueue } from "./order-queue";
import { pickupState } from "./pickup";
import { PickupChip } from "./PickupChip";
import { TrashControls } from "./TrashControls";
import { useTrash } from "./use-trash";
import { Page } from "../primitives/page";
import { TextButton } from "../primitives/text-button";

interface DetailFields {
  customerName: string;
  customerPhone: string;
  receivedAt: string;
  collectedAt: string | null;
}

export function OrderDetailScreen() {
  const { openOrder } = useOpenOrder();
  // A fresh page for each order: ticks and amounts typed for one never reach another.
  return openOrder ? <OrderDetailPage key={openOrder.orderId} order={openOrder} /> : null;
}

function OrderDetailPage(props: { order: OrderDetail }) {
  const { setOpenOrder, detailBack } = useOpenOrder();
  const order = asPaymentOrder(props.order);
  const fields = props.order as unknown as DetailFields;
  const account = useAccount();
  const activity = useActivity();
  const { goBackTo, setText } = useDetailLinks();
  const { previewSavedBill } = usePreview();
  const { loadPrintJobs, reprint } = usePrinting();
  const { reprintBill, reprintTags } = usePrintActions();
  const { goTo } = useNavigation();
  const { showError } = useNotices();
  const trash = useTrash();
  const queue = useOrderQueue();
  const pickup = usePickupPayment(props.order, setOpenOrder);

  const pieces = order.lines.reduce((sum, line) => sum + line.pieceCount, 0);
  const handedOver = order.lines.reduce((sum, line) => sum + line.handedOverCount, 0);
  const state = pickupState(order.status, pieces, handedOver);
  const openForPickup = state === "waiting" || state === "part";
  const busy = activity.busy || reprint.busy || pickup.busy;
  const tagged = props.order.pieces.filter((piece) => piece.tagged).map((piece) => piece.shortId);

  return (
    <Page aria-label="Order detail">
      <header className="grid gap-1">
        <div>
          <Button variant="outline" onClick={goBackTo}>
            {`← ${detailBack.label}`}
          </Button>
        </div>
        <h1>{props.order.orderNumber}</h1>
        <p>
          <TextButton onClick={() => setText(fields.customerPhone)}>
            {fields.customerName}
          </TextButton>
          {` · ${fields.customerPhone}`}
        </p>
        <p>Received {formatDateTime(fields.receivedAt)}</p>
        <div>
          <PickupChip state={state} />
        </div>
      </header>
      <div className="flex flex-wrap items-start gap-2">
        <Button
          variant="outline"
          disabled={busy}
          onClick={() => void previewSavedBill(props.order.orderId, props.order.orderNumber)}
        >
          Preview bill
        </Button>
        <Button variant="outline" disabled={busy} onClick={() => void reprintBill(props.order)}>
          Reprint bill
        </Button>
        {tagged.length > 0 ? (
          <Button
            variant="outline"
            disabled={busy}
            onClick={() => void reprintTags(props.order, tagged)}
          >
            Reprint tags
          </Button>
        ) : null}
        <Button
          variant="outline"
          disabled={busy}
          onClick={() =>
            void loadPrintJobs(props.order.orderId).then(() => goTo("prints"), showError)
          }
        >
          Print status
        </Button>
        <EditBillButton order={props.order} />
        <TrashControls
          admin={account.role === "admin"}
          busy={busy}
          onMove={() =>
            void trash(props.order.orderId, props.order.orderNumber, undefined, queue.reload)
          }
          onRequest={(reason) =>
            void trash(props.order.orderId, props.order.orderNumber, reason, queue.reload)
          }
        />
      </div>
      {state === "cancelled" ? (
        <p>This order was cancelled. Nothing can be paid or handed over.</p>
      ) : null}
      {state === "collected" ? <p>Collected {formatDateTime(fields.collectedAt)}</p> : null}
      <ul aria-label="Items" className="grid gap-2">
        {order.lines.map((line) => (
          <ItemLine
            key={line.itemId}
            line={line}
            pickup={openForPickup ? pickup : null}
            busy={busy}
          />
        ))}
      </ul>
      <MoneyBlock order={props.order} pickup={openForPickup ? pickup : null} busy={busy} />
    </Page>
  );
}

function ItemLine(props: { line: OrderLine; pickup: PickupPaymentModel | null; busy: boolean }) {
  const { line, pickup } = props;
  const atShop = remainingPieces(line);
  const text = `${line.quantity} × ${line.garment} · ${line.service}`;
  return (
    <li className="flex items-center gap-3">
      {pickup && atShop > 0 ? (
        <input
          type="checkbox"
          className="h-5 w-5"
          aria-label={`Hand over ${text}`}
          checked={pickup.chosen.includes(line.itemId)}
          disabled={props.busy}
          onChange={() => pickup.toggle(line.itemId)}
        />
      ) : (
        <span className="h-5 w-5" aria-hidden="true" />
      )}
      <span className="flex-1">{text}</span>
      <span>{formatInr(line.lineTotalMinor)}</span>
      {line.pieceCount > 0 ? <span>{piecesText(line, atShop)}</span> : null}
    </li>
  );
}

function piecesText(line: OrderLine, atShop: number): string {
  if (atShop === 0) return "Taken";
  if (line.handedOverCount > 0) return `${line.handedOverCount} of ${line.pieceCount} taken`;
  return "At the shop";
}

// The back button and the customer link: both stay usable while the page is busy.
function useDetailLinks() {
  const { detailBack } = useOpenOrder();
  const { choose } = useNavigation();
  const queue = useOrderQueue();
  return {
    goBackTo: () => choose(detailBack.page),
    setText: (phone: string) => {
      queue.setText(phone);
      choose("orders");
    },
  };
}
