// Whether a backup restore waits for the next start: staged during this run (never cleared while
// the interface runs) or reported pending by the bootstrap state.
import { createContext, useContext, useMemo, useState, type ReactNode } from "react";
import { required } from "../shell/notices";
import { useSession } from "../shell/session";

interface RestoreStaged {
  bannerDue: boolean;
  markStaged: () => void;
}

const RestoreStagedContext = createContext<RestoreStaged | null>(null);

export function RestoreStagedProvider(props: { children: ReactNode }) {
  const { bootstrap } = useSession();
  const [staged, setStaged] = useState(false);
  const bannerDue = staged || (bootstrap?.restorePending ?? false);
  const value = useMemo(() => ({ bannerDue, markStaged: () => setStaged(true) }), [bannerDue]);
  return (
    <RestoreStagedContext.Provider value={value}>{props.children}</RestoreStagedContext.Provider>
  );
}

export function useRestoreStaged(): RestoreStaged {
  return required(useContext(RestoreStagedContext), "useRestoreStaged");
}
