// The preset and tab with which another screen opens the sales page. Every move but Back clears
// it, so it applies only to the visit it was given for.
import { createContext, useCallback, useContext, useMemo, useState, type ReactNode } from "react";
import { useArrival, useNavigation } from "../shell/navigation-context";
import { required } from "../shell/notices";

export interface SalesInitialView {
  preset: string;
  tab: string;
}

interface SalesView {
  salesView: SalesInitialView | null;
  openSales: (view: SalesInitialView) => void;
}

const SalesViewContext = createContext<SalesView | null>(null);

export function SalesViewProvider(props: { children: ReactNode }) {
  const { goTo } = useNavigation();
  const [salesView, setSalesView] = useState<SalesInitialView | null>(null);

  useArrival(({ by }) => {
    if (by !== "back") setSalesView(null);
  });

  const openSales = useCallback(
    (view: SalesInitialView) => {
      goTo("sales");
      setSalesView(view);
    },
    [goTo],
  );

  const value = useMemo(() => ({ salesView, openSales }), [salesView, openSales]);
  return <SalesViewContext.Provider value={value}>{props.children}</SalesViewContext.Provider>;
}

export function useSalesView(): SalesView {
  return required(useContext(SalesViewContext), "useSalesView");
}
