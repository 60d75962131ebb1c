import { useState, type FormEvent } from "react";
import { CentredCardMark, CentredCard } from "../primitives/centred-card";
import { Input } from "../primitives/input";
import { PinInput } from "../primitives/pin-input";
import { Button } from "../primitives/button";
import { useNotices } from "../shell/notices";
import { useSession } from "../shell/session";

export function FirstRunSetupScreen() {
  const { setUp } = useSession();
  const { error } = useNotices();
  const [fullName, setFullName] = useState("");
  const [pin, setPin] = useState("");
  const [confirmation, setConfirmation] = useState("");
  const [message, setMessage] = useState("");

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (pin !== confirmation) {
      setMessage("PINs do not match.");
      return;
    }
    setMessage("");
    void setUp({ fullName, pin });
  };

  const shown = error || message;
  return (
    <CentredCard asChild>
      <form onSubmit={submit}>
        <CentredCardMark />
        <h1>Set up Tavoline</h1>
        <p>Create the first named administrator account.</p>
        <label>
          Admin name
          <Input required value={fullName} onChange={(e) => setFullName(e.target.value)} />
        </label>
        <label>
          PIN
          <PinInput required value={pin} onChange={(e) => setPin(e.target.value)} />
        </label>
        <label>
          Confirm PIN
          <PinInput
            required
            value={confirmation}
            onChange={(e) => setConfirmation(e.target.value)}
          />
        </label>
        {shown ? <p role="alert">{shown}</p> : null}
        <Button type="submit" size="lg">
          Create admin account
        </Button>
      </form>
    </CentredCard>
  );
}
