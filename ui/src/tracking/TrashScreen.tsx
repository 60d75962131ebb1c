// The Trash page: orders an administrator moved to the trash, each with its Restore button.
import { useCallback, useEffect, useState } from "react";
import { Button } from "../primitives/button";
import { formatInr } from "../shell/format/money";
import { formatDateTime } from "../shell/format/shop-time";
import { useNotices } from "../shell/notices";
import { EmptyState } from "../shell/widgets/EmptyState";
import { PageHeader } from "../shell/widgets/PageHeader";
import { counterListTrashedOrders, counterRestoreOrder } from "./commands";
import type { TrashedOrder } from "./records";
import { Page } from "../primitives/page";

export function TrashScreen() {
  const { setNotice, showError } = useNotices();
  // null until the first answer: nothing is drawn below the header while loading.
  const [orders, setOrders] = useState<TrashedOrder[] | null>(null);
  const [busy, setBusy] = useState(false);

  const load = useCallback(
    () => counterListTrashedOrders().then(setOrders, showError),
    [showError],
  );
  useEffect(() => void load(), [load]);

  const restore = async (order: TrashedOrder) => {
    setBusy(true);
    try {
      await counterRestoreOrder(order.orderId);
      setNotice(
        `Order ${order.orderNumber} restored. It counts in sales and the order list again.`,
      );
      await load();
    } catch (failure) {
      showError(failure);
    } finally {
      setBusy(false);
    }
  };

  return (
    <Page>
      <PageHeader
        title="Trash"
        subtitle="Orders moved to the trash are not counted in sales, the dashboard or the order list. Restore one to bring it back."
      />
      {orders === null ? null : orders.length === 0 ? (
        <EmptyState message="The trash is empty." />
      ) : (
        <ul aria-label="Orders in the trash" className="grid gap-3">
          {orders.map((order) => (
            <li
              key={order.orderId}
              className="flex flex-wrap items-center gap-x-3 gap-y-2 rounded-[12px] border border-counter-card-line bg-counter-surface px-[14px] py-3 text-[14px]"
            >
              <div className="flex-[1_1_16rem]">
                <p className="font-bold">
                  Bill {order.orderNumber} · {order.customerName} · {formatInr(order.totalMinor)}
                </p>
                <p className="text-[13px] text-counter-quiet-ink">
                  {order.customerPhone} · received {formatDateTime(order.receivedAt)}
                </p>
                <p className="text-[13px] text-counter-quiet-ink">
                  Moved to the trash {formatDateTime(order.trashedAt)}
                  {order.trashedBy ? ` by ${order.trashedBy}` : ""}
                </p>
                {order.reason ? (
                  <p className="text-[13px] text-counter-quiet-ink">Reason: {order.reason}</p>
                ) : null}
              </div>
              <Button size="touch" disabled={busy} onClick={() => void restore(order)}>
                Restore
              </Button>
            </li>
          ))}
        </ul>
      )}
    </Page>
  );
}
