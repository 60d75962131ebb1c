// Who is signed in, as every screen reads it. The flows that change it (the bootstrap load, sign-in,
// first-run set-up and lock) belong to the root's SessionProvider. Areas whose state must not
// outlive a session register what to reset with useOnLock (and useOnSignIn for what a sign-in
// starts afresh); the session runs those resets in the same step as it forgets the account, so
// nothing of the last user is drawn for the next.
import { createContext, useContext } from "react";
import { useListener, type Listeners } from "./listeners";
import { required } from "./notices";
import type { AccountInput, BootstrapState, CounterAccount } from "./records";

export type SessionEvent = "lock" | "signIn";
export type Handlers = Record<SessionEvent, Listeners<void>>;

export interface Session {
  bootstrap: BootstrapState | null;
  account: CounterAccount | null;
  warning: string;
  loadBootstrap: () => Promise<void>;
  tryAgain: () => void;
  signIn: (userId: string, pin: string) => Promise<void>;
  setUp: (input: AccountInput) => Promise<void>;
  lock: () => Promise<void>;
}

export const SessionContext = createContext<Session | null>(null);
export const HandlersContext = createContext<Handlers | null>(null);

export function useSession(): Session {
  return required(useContext(SessionContext), "useSession");
}

function useSessionEvent(event: SessionEvent, handler: () => void) {
  useListener(required(useContext(HandlersContext), "useSessionEvent")[event], handler);
}

// Runs after a successful lock, before the sign-in card is drawn.
export function useOnLock(handler: () => void) {
  useSessionEvent("lock", handler);
}

// Runs after a sign-in has read the catalogue.
export function useOnSignIn(handler: () => void) {
  useSessionEvent("signIn", handler);
}

export function useAccount(): CounterAccount {
  const { account } = useSession();
  if (!account) throw new Error("This screen is drawn only while someone is signed in.");
  return account;
}
