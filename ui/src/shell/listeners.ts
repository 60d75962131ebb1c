// A set of callbacks that providers register from below and that their owner calls at a moment
// only it knows (a lock, an arrival on a page). Each registration is a ref to the newest callback,
// so a registering component never re-registers on redraw and never calls a stale closure.
import { useEffect, useRef } from "react";

export type Listeners<T> = Set<{ current: (value: T) => void }>;

export function emit<T>(listeners: Listeners<T>, value: T): void {
  listeners.forEach((listener) => listener.current(value));
}

export function useListener<T>(listeners: Listeners<T>, listener: (value: T) => void): void {
  const latest = useRef(listener);
  latest.current = listener;
  useEffect(() => {
    listeners.add(latest);
    return () => void listeners.delete(latest);
  }, [listeners]);
}
