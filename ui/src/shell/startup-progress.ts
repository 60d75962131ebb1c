// What the start is doing while the host prepares the shop's data. Every command waits for that
// preparation, which can take minutes when an older file is upgraded; the host answers this one
// call at once, so the start-up page can say what is happening instead of seeming stuck.
import { useEffect, useState } from "react";
import { callCounter } from "./counter-client";

export interface StartupProgress {
  preparing: boolean;
  upgrading: boolean;
  step: string | null;
}

export const UPGRADING_TEXT =
  "Upgrading the shop's data. This can take several minutes on a large file; keep the program open.";

const POLL_MS = 500;

export const readStartupProgress = () => callCounter<StartupProgress>("startup:progress");

// The latest progress while the start is preparing; null before the first answer, and it stops
// asking once preparation is over or the host cannot tell.
export function useStartupProgress(): StartupProgress | null {
  const [progress, setProgress] = useState<StartupProgress | null>(null);
  useEffect(() => {
    let stopped = false;
    let timer: ReturnType<typeof setTimeout> | undefined;
    const ask = async () => {
      try {
        const next = await readStartupProgress();
        if (stopped) return;
        setProgress(next);
        if (next.preparing) timer = setTimeout(() => void ask(), POLL_MS);
      } catch {
        // A host that cannot tell leaves the plain start-up text.
      }
    };
    void ask();
    return () => {
      stopped = true;
      clearTimeout(timer);
    };
  }, []);
  return progress;
}
