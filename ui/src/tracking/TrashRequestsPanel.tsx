// The staff's pending trash requests, above the order list for an administrator. Its own busy flag
// serialises its actions, so it does not wait for the counter's.
import { useCallback, useEffect, useState } from "react";
import { Button } from "../primitives/button";
import { formatInr } from "../shell/format/money";
import { useNotices } from "../shell/notices";
import {
  counterDismissTrashRequest,
  counterListTrashRequests,
  counterTrashOrder,
} from "./commands";
import type { TrashRequest } from "./records";

export function TrashRequestsPanel(props: { changed: () => void }) {
  const { setNotice, showError } = useNotices();
  const [requests, setRequests] = useState<TrashRequest[]>([]);
  const [busy, setBusy] = useState(false);

  const load = useCallback(
    () => counterListTrashRequests().then(setRequests, showError),
    [showError],
  );
  useEffect(() => void load(), [load]);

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
    <section aria-label="Trash requests" className="counter-trash-requests">
      <h2>Trash requests ({requests.length})</h2>
      <ul>
        {requests.map((request) => (
          <li key={request.orderId}>
            <div>
              <p className="font-bold">
                Bill {request.orderNumber} · {request.customerName} ·{" "}
                {formatInr(request.totalMinor)}
              </p>
              <p className="counter-trash-quiet">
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
}
