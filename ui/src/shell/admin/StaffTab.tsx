import { useState, type FormEvent } from "react";
import { PinInput } from "../../primitives/pin-input";
import { Button } from "../../primitives/button";
import { counterCreateStaff } from "../counter-commands";
import type { CounterAccount } from "../records";

// The list rows, with their switches and new PINs, arrive with the staff accounts' own screens.
function StaffRow(props: { account: CounterAccount }) {
  return (
    <div className="counter-staff-row">
      <strong>{props.account.fullName}</strong>
      <span>{props.account.active ? "Active" : "Inactive"}</span>
    </div>
  );
}

export function StaffTab(props: {
  staff: CounterAccount[];
  reload: () => Promise<unknown>;
  onError: (failure: unknown) => void;
  onNotice: (text: string) => void;
}) {
  const [fullName, setFullName] = useState("");
  const [pin, setPin] = useState("");

  const create = async (event: FormEvent) => {
    event.preventDefault();
    try {
      await counterCreateStaff({ fullName, pin });
      setFullName("");
      setPin("");
      await props.reload();
      props.onNotice("Staff account created.");
    } catch (failure) {
      props.onError(failure);
    }
  };

  return (
    <>
      <form className="counter-add-staff" onSubmit={(event) => void create(event)}>
        <label>
          Name
          <input required value={fullName} onChange={(e) => setFullName(e.target.value)} />
        </label>
        <label>
          Initial PIN
          <PinInput required value={pin} onChange={(e) => setPin(e.target.value)} />
        </label>
        <Button type="submit">Create staff</Button>
      </form>
      <div className="counter-staff-list">
        {props.staff
          .filter((account) => account.role === "staff")
          .map((account) => (
            <StaffRow key={account.id} account={account} />
          ))}
      </div>
    </>
  );
}
