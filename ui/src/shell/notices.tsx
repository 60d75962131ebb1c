// The one notice line and the one error line of the signed-in counter (the sign-in and set-up
// cards show the error line too). Screens report through useNotices() instead of callbacks handed
// down from the root. Changing page empties neither line: each keeps its text until the next
// message or until a flow that owns it clears it.
import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from "react";
import { errorText } from "./counter-client";

export interface Notices {
  notice: string;
  error: string;
  setNotice: (text: string) => void;
  setError: (text: string) => void;
  // Puts errorText of a refusal on the error line.
  showError: (failure: unknown) => void;
}

const NoticesContext = createContext<Notices | null>(null);

export function NoticesProvider(props: { children: ReactNode }) {
  const [notice, setNotice] = useState("");
  const [error, setError] = useState("");
  // Stable, so that the loads which report through it do not run again when a message changes.
  const showError = useCallback((failure: unknown) => setError(errorText(failure)), []);
  const value = useMemo<Notices>(
    () => ({ notice, error, setNotice, setError, showError }),
    [notice, error, showError],
  );
  return <NoticesContext.Provider value={value}>{props.children}</NoticesContext.Provider>;
}

export function useNotices(): Notices {
  return required(useContext(NoticesContext), "useNotices");
}

// A hook of a provider used outside it is a wiring fault; say which one at once.
export function required<T>(value: T | null, hook: string): T {
  if (value === null) throw new Error(`${hook} is used outside its provider.`);
  return value;
}
