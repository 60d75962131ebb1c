import { useCallback, useEffect, type FormEvent } from "react";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { PinInput } from "../primitives/pin-input";
import { useAdminState } from "../shell/admin-state";
import { useNotices } from "../shell/notices";
import { counterCreateStaff, counterListStaff } from "./commands";
import type { CounterAccount } from "../shell/records";
import { StaffRow, staffLineClasses } from "./StaffRow";
import { cn } from "../primitives/cn";

// The creation form's texts, kept while the Admin page is shown so that they survive a visit to
// another tab.
interface StaffForm {
  fullName: string;
  pin: string;
}

const EMPTY_STAFF_FORM: StaffForm = { fullName: "", pin: "" };
const NO_STAFF: CounterAccount[] = [];

export function StaffTab() {
  const { showError, setNotice } = useNotices();
  const [staff, setStaff] = useAdminState("accounts.staff", NO_STAFF);
  const [form, setForm] = useAdminState("accounts.staffForm", EMPTY_STAFF_FORM);
  const { fullName, pin } = form;
  const setFullName = (text: string) => setForm((current) => ({ ...current, fullName: text }));
  const setPin = (text: string) => setForm((current) => ({ ...current, pin: text }));

  const reload = useCallback(() => counterListStaff().then(setStaff), [setStaff]);

  useEffect(() => {
    reload().catch(showError);
  }, [reload, showError]);

  const create = async (event: FormEvent) => {
    event.preventDefault();
    try {
      await counterCreateStaff({ fullName, pin });
      setForm(EMPTY_STAFF_FORM);
      await reload();
      setNotice("Staff account created.");
    } catch (failure) {
      showError(failure);
    }
  };

  return (
    <>
      <form
        data-slot="add-staff"
        className={cn(staffLineClasses, "items-end")}
        onSubmit={(event) => void create(event)}
      >
        <label>
          Name
          <Input required value={fullName} onChange={(e) => setFullName(e.target.value)} />
        </label>
        <label>
          Initial PIN
          <PinInput required value={pin} onChange={(e) => setPin(e.target.value)} />
        </label>
        <Button type="submit">Create staff</Button>
      </form>
      <div data-slot="staff-list">
        {staff
          .filter((account) => account.role === "staff")
          .map((account) => (
            <StaffRow
              key={account.id}
              account={account}
              onChanged={() => void reload().catch(() => undefined)}
            />
          ))}
      </div>
    </>
  );
}
