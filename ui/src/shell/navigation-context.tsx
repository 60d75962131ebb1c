// The current page and the back stack. A move is announced to the areas that registered with
// useArrival before the page changes, so an area can do what arriving on its page asks (the print
// queue reloads its jobs, choosing New order closes the open order) without the navigation
// knowing any area.
import { createContext, useContext, useMemo, useRef, useState, type ReactNode } from "react";
import { emit, useListener, type Listeners } from "./listeners";
import { type BackTarget, pushPage } from "./navigation";
import { required } from "./notices";
import type { PageId, PageTable } from "./page-table";
import { useOnLock, useOnSignIn } from "./session";

// step: the root's own moves (opening an order, saving one); choice: a section button or a
// screen's request to go to a section; back: the top bar's Back.
export type MoveKind = "step" | "choice" | "back";

export interface Arrival {
  page: PageId;
  from: PageId;
  by: MoveKind;
}

interface NavState {
  page: PageId;
  stack: PageId[];
}

const START: NavState = { page: "order", stack: [] };

interface Navigation {
  pages: PageTable;
  page: PageId;
  stack: PageId[];
  // The page as it is now, for flows that resume after an await.
  latestPage: () => PageId;
  goTo: (page: PageId) => void;
  choose: (section: PageId) => void;
  goBack: (target: BackTarget) => void;
}

const NavigationContext = createContext<Navigation | null>(null);
const ArrivalsContext = createContext<Listeners<Arrival> | null>(null);

export function NavigationProvider(props: { pages: PageTable; children: ReactNode }) {
  const [nav, setNav] = useState<NavState>(START);
  const arrivals = useRef<Listeners<Arrival>>(new Set()).current;
  const latest = useRef(nav.page);
  latest.current = nav.page;

  useOnLock(() => setNav(START));
  useOnSignIn(() => setNav(START));

  // The moves keep one identity for the whole run, like the flows that are built on them.
  const moves = useMemo(() => {
    const move = (next: PageId, by: "step" | "choice") => {
      emit(arrivals, { page: next, from: latest.current, by });
      setNav((current) => ({ page: next, stack: pushPage(current.stack, current.page, next) }));
    };
    return {
      latestPage: () => latest.current,
      goTo: (next: PageId) => move(next, "step"),
      choose: (next: PageId) => move(next, "choice"),
      goBack: (target: BackTarget) => {
        emit(arrivals, { page: target.page, from: latest.current, by: "back" });
        setNav({ page: target.page, stack: target.older });
      },
    };
  }, [arrivals]);

  const value: Navigation = { pages: props.pages, page: nav.page, stack: nav.stack, ...moves };
  return (
    <ArrivalsContext.Provider value={arrivals}>
      <NavigationContext.Provider value={value}>{props.children}</NavigationContext.Provider>
    </ArrivalsContext.Provider>
  );
}

export function useNavigation(): Navigation {
  return required(useContext(NavigationContext), "useNavigation");
}

export function useArrival(listener: (arrival: Arrival) => void) {
  useListener(required(useContext(ArrivalsContext), "useArrival"), listener);
}
