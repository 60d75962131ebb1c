import { useState } from "react";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { useNotices } from "../shell/notices";
import { CLEAR_CONFIRMATION_WORD, counterClearAllOrders } from "./commands";
import { fieldClasses } from "../primitives/label";
import { confirmActionsClasses, confirmDeleteClasses } from "../shell/widgets/DeleteConfirm";

// The end of the Backups tab: removes every order and customer after a backup, once the word is
// typed. `onCleared` gets the notice to show; the tab then reads its status again, since the
// clearing made a backup.
export function ClearAllOrdersPanel(props: { onCleared: (notice: string) => void }) {
  const { showError } = useNotices();
  const [open, setOpen] = useState(false);
  const [typed, setTyped] = useState("");
  const [running, setRunning] = useState(false);

  const clear = async () => {
    setRunning(true);
    try {
      const result = await counterClearAllOrders(typed);
      setOpen(false);
      setTyped("");
      props.onCleared(
        `Removed ${result.orders} orders and ${result.customers} customers. ` +
          `A backup from just before is saved at ${result.backupPath}.`,
      );
    } catch (failure) {
      showError(failure);
    } finally {
      setRunning(false);
    }
  };

  const keep = () => {
    setOpen(false);
    setTyped("");
  };

  return (
    <section
      className="grid max-w-[680px] grid-cols-[minmax(0,1fr)] gap-3"
      aria-label="Clear all orders"
    >
      <h3>Start afresh</h3>
      <p>
        Removes every order, payment and customer, for example after trying the app with made-up
        orders. The rate card, staff, shop settings and expenses stay. A backup is saved first, so
        this can be undone with Restore.
      </p>
      {open ? (
        <div className={confirmDeleteClasses} role="group" aria-label="Confirm clearing all orders">
          <label className={fieldClasses}>
            <span>Type {CLEAR_CONFIRMATION_WORD} to confirm</span>
            <Input
              autoComplete="off"
              value={typed}
              onChange={(event) => setTyped(event.target.value)}
            />
          </label>
          <div className={confirmActionsClasses}>
            <Button
              variant="destructive"
              disabled={running || typed.trim() !== CLEAR_CONFIRMATION_WORD}
              onClick={() => void clear()}
            >
              {running ? "Clearing…" : "Remove every order and customer"}
            </Button>
            <Button variant="outline" disabled={running} onClick={keep}>
              Keep everything
            </Button>
          </div>
        </div>
      ) : (
        <Button variant="outline" onClick={() => setOpen(true)}>
          Clear all orders…
        </Button>
      )}
    </section>
  );
}
