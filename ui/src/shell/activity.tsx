// What the root runs for several areas at once: the busy flag (a sign-in, save, order opening or
// trash action is running; it disables the order screen and the sign-in button) and the action
// guard, which makes the trash, reprint, retry and resume actions exclusive of each other.
import { createContext, useContext, useMemo, useRef, useState, type ReactNode } from "react";
import { required } from "./notices";
import { SingleFlightGuard } from "./single-flight-guard";

interface Activity {
  busy: boolean;
  setBusy: (busy: boolean) => void;
  actionGuard: SingleFlightGuard;
}

const ActivityContext = createContext<Activity | null>(null);

export function ActivityProvider(props: { children: ReactNode }) {
  const [busy, setBusy] = useState(false);
  const actionGuard = useRef(new SingleFlightGuard()).current;
  const value = useMemo(() => ({ busy, setBusy, actionGuard }), [busy, actionGuard]);
  return <ActivityContext.Provider value={value}>{props.children}</ActivityContext.Provider>;
}

export function useActivity(): Activity {
  return required(useContext(ActivityContext), "useActivity");
}
