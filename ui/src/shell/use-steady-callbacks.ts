// Callbacks that keep their identity for the caller's whole life and do what the latest committed
// render's would, so that memoised rows handed them are never drawn again for their sake alone.
import { useLayoutEffect, useRef, useState } from "react";

type Callback = (...args: never[]) => unknown;

// The names of current must be the same on every render.
export function useSteadyCallbacks<T extends { [K in keyof T]: Callback }>(current: T): T {
  const latest = useRef(current);
  useLayoutEffect(() => {
    latest.current = current;
  });
  const [steady] = useState(() => {
    const calls: Record<string, (...args: unknown[]) => unknown> = {};
    for (const name of Object.keys(current)) {
      calls[name] = (...args) => {
        const call = latest.current[name as keyof T] as unknown as (...args: unknown[]) => unknown;
        return call(...args);
      };
    }
    return calls as unknown as T;
  });
  return steady;
}
