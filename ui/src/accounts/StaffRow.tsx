import { useState } from "react";
import { PinInput } from "../primitives/pin-input";
import { Button } from "../primitives/button";
import { useNotices } from "../shell/notices";
import { counterResetStaffPin, counterSetStaffActive } from "./commands";
import type { CounterAccount } from "../shell/records";
import { cn } from "../primitives/cn";

// A staff member's line, and the form that adds one above them: their fields side by side.
export const staffLineClasses =
  "grid auto-cols-[minmax(0,1fr)] grid-flow-col gap-3 border-b border-counter-card-line py-3 max-[620px]:grid-flow-row";

// One staff account in the Staff tab. A change reloads the list without waiting for it: the row
// shows its new state when the reload arrives, and a failed reload is not reported here.
export function StaffRow(props: { account: CounterAccount; onChanged: () => void }) {
  const { account } = props;
  const { showError, setNotice } = useNotices();
  const [pin, setPin] = useState("");

  const toggleActive = async () => {
    try {
      await counterSetStaffActive(account.id, !account.active);
      props.onChanged();
      setNotice(
        `${account.fullName}${account.active ? " can no longer sign in." : " can sign in again."}`,
      );
    } catch (failure) {
      showError(failure);
    }
  };

  const resetPin = async () => {
    try {
      await counterResetStaffPin(account.id, pin);
      setPin("");
      props.onChanged();
      setNotice(`New PIN saved for ${account.fullName}.`);
    } catch (failure) {
      showError(failure);
    }
  };

  return (
    <div data-slot="staff-row" className={cn(staffLineClasses, "items-center")}>
      <strong>{account.fullName}</strong>
      <span>{account.active ? "Active" : "Inactive"}</span>
      <Button variant="outline" size="sm" onClick={() => void toggleActive()}>
        {account.active ? "Deactivate" : "Activate"}
      </Button>
      <PinInput
        placeholder="Reset PIN"
        aria-label={`New PIN for ${account.fullName}`}
        value={pin}
        onChange={(e) => setPin(e.target.value)}
      />
      <Button variant="outline" size="sm" disabled={!pin} onClick={() => void resetPin()}>
        Reset PIN
      </Button>
    </div>
  );
}
