// The trash control every order carries: administrators move the order at once after a
// confirmation, staff send the owner a reason. Its state is lost with the row or page holding it.
import { useState } from "react";
import { Button } from "../primitives/button";
import { trashReasonProblem } from "./trash-reason";

// The box in which a move to the trash is confirmed or asked for.
const trashConfirmClasses =
  "grid max-w-[420px] gap-2 rounded-[12px] border border-counter-trash-line bg-counter-trash-wash px-[14px] py-3 text-[14px]";

export function TrashControls(props: {
  admin: boolean;
  busy: boolean;
  onMove: () => void;
  onRequest: (reason: string) => void;
}) {
  const [open, setOpen] = useState(false);
  const [reason, setReason] = useState("");
  const [problem, setProblem] = useState("");

  if (!open) {
    return (
      <Button variant="outline" size="touch" disabled={props.busy} onClick={() => setOpen(true)}>
        {props.admin ? "Move to trash" : "Mark for trash"}
      </Button>
    );
  }
  if (props.admin) {
    return (
      <div role="group" aria-label="Move this order to the trash" className={trashConfirmClasses}>
        <p>
          The order will no longer count in sales or the dashboard. Nothing is deleted, and you can
          restore it from the Trash page.
        </p>
        <Button variant="destructive" disabled={props.busy} onClick={props.onMove}>
          Confirm move to trash
        </Button>
        <Button variant="outline" disabled={props.busy} onClick={() => setOpen(false)}>
          Keep order
        </Button>
      </div>
    );
  }
  const send = () => {
    const trimmed = reason.trim();
    const found = trashReasonProblem(trimmed);
    setProblem(found);
    if (found === "") props.onRequest(trimmed);
  };
  return (
    <div role="group" aria-label="Mark this bill for the trash" className={trashConfirmClasses}>
      <p>
        Use this for a bill added by mistake. The owner reviews it; until then the bill still counts
        in sales.
      </p>
      <label htmlFor="trash-reason">Why should this bill be trashed?</label>
      <textarea
        id="trash-reason"
        className="min-h-16 rounded-[8px] border border-counter-field-line p-2"
        value={reason}
        onChange={(event) => {
          setReason(event.target.value);
          setProblem("");
        }}
      />
      {problem ? <p role="alert">{problem}</p> : null}
      <Button variant="destructive" disabled={props.busy} onClick={send}>
        Send to the owner
      </Button>
      <Button
        variant="outline"
        disabled={props.busy}
        onClick={() => {
          setOpen(false);
          setReason("");
          setProblem("");
        }}
      >
        Keep bill
      </Button>
    </div>
  );
}
