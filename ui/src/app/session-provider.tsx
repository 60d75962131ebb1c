// The root's side of the session: the bootstrap load, sign-in, first-run set-up and lock, which
// also read and forget the catalogue, and run the resets the areas registered.
import { useCallback, useEffect, useRef, useState, type ReactNode } from "react";
import { counterLock, counterLogin, counterSetupAdmin } from "../accounts/commands";
import { useCatalogue } from "../orders/catalogue";
import { useActivity } from "../shell/activity";
import { counterBootstrap } from "../shell/commands";
import { errorText } from "../shell/counter-client";
import { emit } from "../shell/listeners";
import { useNotices } from "../shell/notices";
import type { AccountInput, BootstrapState, CounterAccount } from "../shell/records";
import {
  HandlersContext,
  SessionContext,
  type Handlers,
  type Session,
  type SessionEvent,
} from "../shell/session";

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
