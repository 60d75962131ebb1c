// The Orders / Pickup page: the queue of saved orders by segment or by search, grouped by the shop
// day they were received on.
import { useMemo } from "react";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { usePreview } from "../orders/bill-preview";
import { useActivity } from "../shell/activity";
import { useNavigation } from "../shell/navigation-context";
import { useAccount } from "../shell/session";
import { EmptyState } from "../shell/widgets/EmptyState";
import { PageHeader } from "../shell/widgets/PageHeader";
import { useOpenOrder } from "../orders/open-order";
import { useOrderQueue } from "./order-queue";
import { OrderRow, type OrderRowActions } from "./OrderRow";
import { groupByShopDay, SEGMENTS, shopDayHeading, todayShopDate } from "./pickup";
import { toShopDate, parseStoredTime } from "../shell/format/shop-time";
import { TrashRequestsPanel } from "./TrashRequestsPanel";
import { useTrash } from "./use-trash";
import { useSteadyCallbacks } from "../shell/use-steady-callbacks";
import { Page } from "../primitives/page";

const NO_MATCH = "No order matches. Check the number or search by phone.";

// An unreadable received time groups under its own text rather than under some other day.
const shopDateOf = (stored: string) => {
  const millis = parseStoredTime(stored);
  return millis === null ? stored : toShopDate(millis);
};

export function useOrderRowActions(): OrderRowActions {
  const queue = useOrderQueue();
  const { goTo } = useNavigation();
  const { openOrderById } = useOpenOrder();
  const { previewSavedBill } = usePreview();
  const trash = useTrash();
  // One set for the page's life, so that the rows, which are drawn again only when something they
  // show changed, never differ by their actions.
  return useSteadyCallbacks<OrderRowActions>({
    open: (orderId) => void openOrderById(orderId),
    showCustomer: (phone) => {
      queue.setText(phone);
      goTo("orders");
    },
    preview: (orderId, orderNumber) => void previewSavedBill(orderId, orderNumber),
    trash: (orderId, orderNumber) => void trash(orderId, orderNumber, undefined, queue.reload),
    requestTrash: (orderId, orderNumber, reason) =>
      void trash(orderId, orderNumber, reason, queue.reload),
  });
}

export function OrdersPickupScreen() {
  const queue = useOrderQueue();
  const account = useAccount();
  const { busy } = useActivity();
  const actions = useOrderRowActions();
  const admin = account.role === "admin";
  const searching = queue.text !== "";
  const oneCharacter = queue.text.trim().length === 1;
  const segment = SEGMENTS.find((choice) => choice.value === queue.segment) ?? SEGMENTS[0];
  const today = todayShopDate();
  const groups = useMemo(
    () => (oneCharacter ? [] : groupByShopDay(queue.rows, shopDateOf)),
    [oneCharacter, queue.rows],
  );

  return (
    <Page>
      <PageHeader title="Orders / Pickup" />
      {admin ? (
        <TrashRequestsPanel changed={queue.reload} takeEarly={queue.takeEarlyTrashRequests} />
      ) : null}
      <label htmlFor="order-search">Search bill number, phone, name or tag ID</label>
      <Input
        id="order-search"
        autoFocus
        placeholder="Bill no., last 4 digits, phone or name"
        value={queue.text}
        onChange={(event) => queue.setText(event.target.value)}
        onKeyDown={(event) => {
          if (event.key !== "Enter" || busy || oneCharacter || queue.rows.length !== 1) return;
          event.preventDefault();
          actions.open(queue.rows[0].id);
        }}
      />
      {searching ? (
        <p>
          Searching all orders{" "}
          <Button size="sm" variant="outline" onClick={() => queue.setText("")}>
            Clear
          </Button>
        </p>
      ) : (
        <div role="group" aria-label="Which orders" className="flex flex-wrap gap-2">
          {SEGMENTS.map((choice) => (
            <Button
              key={choice.value}
              variant="toggle"
              size="touch"
              aria-pressed={queue.segment === choice.value}
              onClick={() => queue.setSegment(choice.value)}
            >
              {choice.label}
              {queue.counts ? (
                <span data-slot="count" className="ml-1.5 font-extrabold">
                  {queue.counts[choice.value]}
                </span>
              ) : null}
            </Button>
          ))}
        </div>
      )}
      {queue.loading ? <p>Loading orders…</p> : null}
      {oneCharacter ? <p>Type at least 2 characters.</p> : null}
      {groups.length > 0 ? (
        <ul aria-label="Orders" className="grid gap-2.5">
          {groups.map((group, index) => (
            <li key={`${group.date}-${index}`}>
              <h2>{shopDayHeading(group.date, today)}</h2>
              <ul className="grid gap-2.5">
                {group.rows.map((order) => (
                  <OrderRow
                    key={order.id}
                    order={order}
                    admin={admin}
                    busy={busy}
                    actions={actions}
                  />
                ))}
              </ul>
            </li>
          ))}
        </ul>
      ) : null}
      {!queue.loading && !oneCharacter && queue.rows.length === 0 ? (
        <EmptyState message={searching ? NO_MATCH : segment.empty} />
      ) : null}
      {queue.more && !oneCharacter ? (
        <Button variant="outline" disabled={busy || queue.loading} onClick={queue.loadMore}>
          Load more
        </Button>
      ) : null}
    </Page>
  );
}
