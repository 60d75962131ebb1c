// A list or detail that loads when the screen opens and again when its inputs change. Only the
// newest request's reply is shown: one that a newer request replaced, or that arrives after the
// screen was left, is dropped. Every failure reaches the error line.
import { useEffect, useState, type DependencyList } from "react";
import { useNotices } from "./notices";

// load gives null when there is nothing to ask for; the reply shown is then cleared. inputs name
// everything load depends on.
export function useLatestReply<T>(load: () => Promise<T> | null, inputs: DependencyList): T | null {
  const { showError } = useNotices();
  const [reply, setReply] = useState<T | null>(null);
  useEffect(() => {
    const request = load();
    if (!request) {
      setReply(null);
      return;
    }
    let latest = true;
    request.then(
      (value) => {
        if (latest) setReply(value);
      },
      (failure: unknown) => showError(failure),
    );
    return () => {
      latest = false;
    };
  }, [showError, ...inputs]);
  return reply;
}
