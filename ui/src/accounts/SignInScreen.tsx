import { Lock } from "lucide-react";
import { useState, type FormEvent } from "react";
import { CentredCardMark, CentredCard } from "../primitives/centred-card";
import { cn } from "../primitives/cn";
import { PinInput } from "../primitives/pin-input";
import { Select } from "../primitives/select";
import { choiceVariants } from "../primitives/tabs";
import { TextButton } from "../primitives/text-button";
import { Button } from "../primitives/button";
import { useActivity } from "../shell/activity";
import { useNotices } from "../shell/notices";
import { useSession } from "../shell/session";

export function SignInScreen() {
  const { bootstrap, signIn, loadBootstrap } = useSession();
  const { busy } = useActivity();
  const { error } = useNotices();
  const [userId, setUserId] = useState("");
  const [pin, setPin] = useState("");
  const [admin, setAdmin] = useState(false);
  const role = admin ? "admin" : "staff";
  const choices = (bootstrap?.accounts ?? []).filter(
    (account) => account.role === role && account.active,
  );

  const chooseRole = (toAdmin: boolean) => {
    setAdmin(toAdmin);
    setUserId("");
  };

  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (userId) void signIn(userId, pin);
  };

  return (
    <CentredCard asChild>
      <form onSubmit={submit}>
        <CentredCardMark />
        <h1>Tavoline</h1>
        <p>Choose your name and enter your PIN.</p>
        <div className="flex rounded-[11px] bg-counter-toggle-track p-1 [&_button]:flex-1 [&_button]:justify-center [&_button]:px-[15px] [&_button]:py-2.5">
          <button
            type="button"
            className={cn(choiceVariants({ chosen: !admin }))}
            onClick={() => chooseRole(false)}
          >
            Staff login
          </button>
          <button
            type="button"
            className={cn(choiceVariants({ chosen: admin }))}
            onClick={() => chooseRole(true)}
          >
            Admin
          </button>
        </div>
        <label>
          Name
          <Select required value={userId} onChange={(e) => setUserId(e.target.value)}>
            <option value="">Choose {admin ? "administrator" : "staff member"}</option>
            {choices.map((account) => (
              <option key={account.id} value={account.id}>
                {account.fullName}
              </option>
            ))}
          </Select>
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
        {error ? <p role="alert">{error}</p> : null}
        <Button type="submit" size="lg" disabled={busy || !userId}>
          <Lock size={16} aria-hidden="true" />
          {busy ? "Signing in…" : "Sign in"}
        </Button>
        <TextButton onClick={() => void loadBootstrap()}>Refresh account list</TextButton>
      </form>
    </CentredCard>
  );
}
