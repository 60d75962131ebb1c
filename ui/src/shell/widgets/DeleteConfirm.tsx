import { useState } from "react";
import { Button } from "../../primitives/button";
import { Input } from "../../primitives/input";
import { fieldClasses } from "../../primitives/label";

const REASON_MIN = 3;
const REASON_MAX = 200;

// The box that asks to confirm a deletion, and its row of buttons; an empty line in it takes no room.
export const confirmDeleteClasses =
  "flex max-w-[420px] flex-col gap-2.5 rounded-[12px] border border-counter-danger-line bg-counter-danger-wash p-3 [&_p:empty]:hidden [&_p]:m-0 [&_p]:text-[13px] [&_p]:text-counter-bad-ink";
export const confirmActionsClasses = "flex gap-2";

// A deletion that must be confirmed with a reason, which the audit trail keeps.
export function DeleteConfirm(props: {
  what: string;
  busy?: boolean;
  onConfirm: (reason: string) => Promise<unknown>;
}) {
  const busy = props.busy ?? false;
  const [open, setOpen] = useState(false);
  const [reason, setReason] = useState("");
  const [problem, setProblem] = useState("");
  const [confirming, setConfirming] = useState(false);

  if (!open) {
    return (
      <Button
        variant="outline"
        size="sm"
        className="border-counter-danger-line text-counter-bad-ink"
        onClick={() => setOpen(true)}
      >
        Delete
      </Button>
    );
  }

  const confirm = async () => {
    const trimmed = reason.trim();
    if (trimmed.length < REASON_MIN || trimmed.length > REASON_MAX) {
      setProblem(`Enter a reason of ${REASON_MIN} to ${REASON_MAX} characters.`);
      return;
    }
    setProblem("");
    setConfirming(true);
    try {
      await props.onConfirm(trimmed);
    } finally {
      setConfirming(false);
    }
  };

  const keep = () => {
    setOpen(false);
    setReason("");
    setProblem("");
  };

  return (
    <div className={confirmDeleteClasses} role="group" aria-label={`Delete ${props.what}`}>
      <p>Delete {props.what}? This is recorded in the audit trail.</p>
      <label className={fieldClasses}>
        <span>Reason</span>
        <Input
          value={reason}
          maxLength={REASON_MAX}
          onChange={(event) => setReason(event.target.value)}
        />
      </label>
      <p role="alert">{problem}</p>
      <div className={confirmActionsClasses}>
        <Button
          variant="destructive"
          size="sm"
          disabled={busy || confirming}
          onClick={() => void confirm().catch(() => undefined)}
        >
          Confirm delete
        </Button>
        <Button variant="outline" size="sm" disabled={busy} onClick={keep}>
          Keep
        </Button>
      </div>
    </div>
  );
}
