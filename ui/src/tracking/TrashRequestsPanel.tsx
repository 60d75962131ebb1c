// The staff's pending trash requests, above the order list for an administrator. Its own busy flag
// serialises its actions, so it does not wait for the counter's.
import { memo, useCallback, useEffect, useState } from "react";
import { Button } from "../primitives/button";
import { formatInr } from "../shell/format/money";
import { useNotices } from "../shell/notices";
import {
  counterDismissTrashRequest,
  counterListTrashRequests,
  counterTrashOrder,
} from "./commands";
import type { TrashRequest } from "./records";

// Drawn again only for its own state, not for each reply of the list below it: both props are
// kept for the page's life.
export const TrashRequestsPanel = memo(function TrashRequestsPanel(props: {
  changed: () => void;
  // The reply asked for on arriving at the page, taken by the first load if there is one.
  takeEarly: () => Promise<TrashRequest[]> | null;
}) {
  const { setNotice, showError } = useNotices();
  const { takeEarly } = props;
  const [requests, setRequests] = useState<TrashRequest[]>([]);
  const [busy, setBusy] = useState(false);

  const load = useCallback(
    () => counterListTrashRequests().then(setRequests, showError),
    [showError],
  );
  useEffect(() => {
    const early = takeEarly();
    if (early) void early.then(setRequests, showError);
    else void load();
  }, [load, takeEarly, showError]);

  const act = async (request: TrashRequest, trash: boolean) => {
    setBusy(true);
    try {
      if (trash) await counterTrashOrder(request.orderId);
      else await counterDismissTrashRequest(request.orderId);
      setNotice(
        trash
          ? `Order ${request.orderNumber} moved to the trash.`
          : `Order ${request.orderNumber} kept.`,
      );
      props.changed();
      await load();
    } catch (failure) {
      showError(failure);
    } finally {
      setBusy(false);
    }
  };

  if (requests.length === 0) return null;
  return (
    <section
      aria-label="Trash requests"
      className="mx-[clamp(16px,3vw,40px)] mb-0 mt-[14px] rounded-[12px] border border-counter-trash-line bg-counter-trash-wash px-4 py-[14px]"
    >
      <h2 className="!text-[15px] !text-counter-bad-ink">Trash requests ({requests.length})</h2>
      <ul className="grid gap-2.5">
        {requests.map((request) => (
          <li key={request.orderId} className="flex flex-wrap items-center gap-x-3 gap-y-2">
            <div className="flex-[1_1_16rem]">
              <p className="font-bold">
                Bill {request.orderNumber} · {request.customerName} ·{" "}
                {formatInr(request.totalMinor)}
              </p>
              <p className="text-[13px] text-counter-quiet-ink">
                {request.requestedBy ? `${request.requestedBy}: ${request.reason}` : request.reason}
              </p>
            </div>
            <Button
              size="sm"
              variant="destructive"
              disabled={busy}
              onClick={() => void act(request, true)}
            >
              Move to trash
            </Button>
            <Button
              size="sm"
              variant="outline"
              disabled={busy}
              onClick={() => void act(request, false)}
            >
              Keep bill
            </Button>
          </li>
        ))}
      </ul>
    </section>
  );
});
