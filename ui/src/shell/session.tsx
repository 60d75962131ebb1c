// Who is signed in, and the root's flows that change it: the bootstrap load, sign-in, first-run
// set-up and lock. Areas whose state must not outlive a session register what to reset with
// useOnLock (and useOnSignIn for what a sign-in starts afresh); the session runs those resets in
// the same step as it forgets the account, so nothing of the last user is drawn for the next.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useRef,
  useState,
  type ReactNode,
} from "react";
import { counterLock, counterLogin, counterSetupAdmin } from "../accounts/commands";
import type { AccountInput, CounterAccount } from "../accounts/records";
import { useCatalogue } from "../catalogue/catalogue";
import { useActivity } from "./activity";
import { counterBootstrap } from "./commands";
import { errorText } from "./counter-client";
import { emit, useListener, type Listeners } from "./listeners";
import { required, useNotices } from "./notices";
import type { BootstrapState } from "./records";

type SessionEvent = "lock" | "signIn";
type Handlers = Record<SessionEvent, Listeners<void>>;

interface Session {
  bootstrap: BootstrapState | null;
  account: CounterAccount | null;
  warning: string;
  loadBootstrap: () => Promise<void>;
  tryAgain: () => void;
  signIn: (userId: string, pin: string) => Promise<void>;
  setUp: (input: AccountInput) => Promise<void>;
  lock: () => Promise<void>;
}

const SessionContext = createContext<Session | null>(null);
const HandlersContext = createContext<Handlers | null>(null);

export function SessionProvider(props: { children: ReactNode }) {
  const { setNotice, setError, showError } = useNotices();
  const { setBusy } = useActivity();
  const { loadCatalogue, setCatalogue } = useCatalogue();
  const [bootstrap, setBootstrap] = useState<BootstrapState | null>(null);
  const [account, setAccount] = useState<CounterAccount | null>(null);
  const [warning, setWarning] = useState("");
  const handlers = useRef<Handlers>({ lock: new Set(), signIn: new Set() }).current;
  const run = (event: SessionEvent) => emit(handlers[event], undefined);

  const loadBootstrap = useCallback(async () => {
    try {
      const state = await counterBootstrap();
      setBootstrap(state);
      setAccount(state.account ?? null);
      setWarning(state.warning || "");
      if (state.authenticated) await loadCatalogue();
    } catch (failure) {
      showError(failure);
    }
  }, [showError, loadCatalogue]);

  useEffect(() => {
    void loadBootstrap();
  }, [loadBootstrap]);

  const tryAgain = () => {
    setError("");
    void loadBootstrap();
  };

  const signIn = async (userId: string, pin: string) => {
    setBusy(true);
    setError("");
    try {
      setAccount(await counterLogin(userId, pin));
      await loadCatalogue();
      run("signIn");
      setNotice("");
    } catch (failure) {
      showError(failure);
    } finally {
      setBusy(false);
    }
  };

  const setUp = async (input: AccountInput) => {
    try {
      setAccount(await counterSetupAdmin(input));
      await loadCatalogue();
      const state = await counterBootstrap();
      setBootstrap(state);
      setWarning(state.warning || "");
    } catch (failure) {
      showError(failure);
    }
  };

  const lock = async () => {
    try {
      await counterLock();
    } catch (failure) {
      setError(`The counter could not be locked: ${errorText(failure)}`);
      return;
    }
    setNotice("");
    run("lock");
    setAccount(null);
    setCatalogue(null);
    try {
      setBootstrap(await counterBootstrap());
    } catch {
      // The lock has taken effect; the sign-in card keeps the accounts it already lists.
    }
  };

  const value: Session = {
    bootstrap,
    account,
    warning,
    loadBootstrap,
    tryAgain,
    signIn,
    setUp,
    lock,
  };
  return (
    <HandlersContext.Provider value={handlers}>
      <SessionContext.Provider value={value}>{props.children}</SessionContext.Provider>
    </HandlersContext.Provider>
  );
}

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
