// Asks the core `delay` ms after `key` last changed, and hands over only the answer for the key
// as it still stands: a later change cancels the wait and makes an answer on its way stale. A
// null key asks nothing.
import { useEffect, useRef } from "react";
import { errorText } from "./counter-client";

export function useDebouncedRequest<T>(
  key: string | null,
  delay: number,
  request: () => Promise<T>,
  onReply: (reply: T) => void,
  onFailure: (text: string) => void,
) {
  // The callbacks of the latest draw, so that a change of them alone asks nothing again.
  const latest = useRef({ request, onReply, onFailure });
  latest.current = { request, onReply, onFailure };
  useEffect(() => {
    if (key === null) return;
    let stale = false;
    const timer = setTimeout(() => {
      latest.current.request().then(
        (reply) => {
          if (!stale) latest.current.onReply(reply);
        },
        (failure: unknown) => {
          if (!stale) latest.current.onFailure(errorText(failure));
        },
      );
    }, delay);
    return () => {
      stale = true;
      clearTimeout(timer);
    };
  }, [key, delay]);
}
