import { Lock, WashingMachine } from "lucide-react";
import { useState, type FormEvent } from "react";
import { PinInput } from "../primitives/pin-input";
import { Button } from "../primitives/button";
import type { CounterAccount } from "../shell/records";

export function SignInScreen(props: {
  accounts: CounterAccount[];
  busy: boolean;
  error: string;
  onLogin: (userId: string, pin: string) => void;
  onRefresh: () => void;
}) {
  const [userId, setUserId] = useState("");
  const [pin, setPin] = useState("");
  const [admin, setAdmin] = useState(false);
  const role = admin ? "admin" : "staff";
  const choices = props.accounts.filter((account) => account.role === role && account.active);

  const chooseRole = (toAdmin: boolean) => {
    setAdmin(toAdmin);
    setUserId("");
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (userId) props.onLogin(userId, pin);
  };

  return (
    <form className="counter-auth-card" onSubmit={submit}>
      <WashingMachine className="counter-auth-icon" aria-hidden="true" />
      <h1>Tavoline</h1>
      <p>Choose your name and enter your PIN.</p>
      <div className="counter-role-toggle">
        <button type="button" className={admin ? "" : "selected"} onClick={() => chooseRole(false)}>
          Staff login
        </button>
        <button type="button" className={admin ? "selected" : ""} onClick={() => chooseRole(true)}>
          Admin
        </button>
      </div>
      <label>
        Name
        <select required value={userId} onChange={(e) => setUserId(e.target.value)}>
          <option value="">Choose {admin ? "administrator" : "staff member"}</option>
          {choices.map((account) => (
            <option key={account.id} value={account.id}>
              {account.fullName}
            </option>
          ))}
        </select>
      </label>
      <label>
        PIN
        <PinInput
          required
          autoComplete="current-password"
          value={pin}
          onChange={(e) => setPin(e.target.value)}
        />
      </label>
      {props.error ? <p role="alert">{props.error}</p> : null}
      <Button type="submit" size="lg" disabled={props.busy || !userId}>
        <Lock size={16} aria-hidden="true" />
        {props.busy ? "Signing in…" : "Sign in"}
      </Button>
      <button type="button" className="counter-link" onClick={props.onRefresh}>
        Refresh account list
      </button>
    </form>
  );
}
