import type { Dispatch, FormEvent, SetStateAction } from "react";
import { StaffRow } from "../../accounts/StaffRow";
import { PinInput } from "../../primitives/pin-input";
import { Button } from "../../primitives/button";
import { counterCreateStaff } from "../counter-commands";
import type { CounterAccount } from "../records";

// The creation form's texts, kept by the administrator screen so that they survive a visit to
// another tab.
export interface StaffForm {
  fullName: string;
  pin: string;
}

export const EMPTY_STAFF_FORM: StaffForm = { fullName: "", pin: "" };

export function StaffTab(props: {
  staff: CounterAccount[];
  reload: () => Promise<unknown>;
  form: StaffForm;
  onForm: Dispatch<SetStateAction<StaffForm>>;
  onError: (failure: unknown) => void;
  onNotice: (text: string) => void;
}) {
  const { fullName, pin } = props.form;
  const setFullName = (text: string) => props.onForm((form) => ({ ...form, fullName: text }));
  const setPin = (text: string) => props.onForm((form) => ({ ...form, pin: text }));

  const create = async (event: FormEvent) => {
    event.preventDefault();
    try {
      await counterCreateStaff({ fullName, pin });
      props.onForm(EMPTY_STAFF_FORM);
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
            <StaffRow
              key={account.id}
              account={account}
              onChanged={() => void props.reload().catch(() => undefined)}
              onError={props.onError}
              onNotice={props.onNotice}
            />
          ))}
      </div>
    </>
  );
}
