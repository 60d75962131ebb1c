// The order shown on the pages outside the navigation (its detail and its print progress), and
// where the detail's own back button leads. Opening an order is one stable function for the whole
// run; choosing New order, signing in and locking close the order.
import {
  createContext,
  useCallback,
  useContext,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from "react";
import { counterGetOrder } from "./commands";
import type { OrderDetail } from "./records";
import { usePrinting } from "./print-jobs";
import { useActivity } from "../shell/activity";
import { useArrival, useNavigation } from "../shell/navigation-context";
import { required, useNotices } from "../shell/notices";
import type { PageId } from "../shell/page-table";
import { useOnLock, useOnSignIn } from "../shell/session";

export interface DetailBack {
  page: PageId;
  label: string;
}

interface OpenOrder {
  openOrder: OrderDetail | null;
  setOpenOrder: (order: OrderDetail | null) => void;
  detailBack: DetailBack;
  // Reads the order and shows its detail page; a refusal goes to the error line.
  openOrderById: (orderId: string) => Promise<void>;
}

const OpenOrderContext = createContext<OpenOrder | null>(null);

export function OpenOrderProvider(props: { children: ReactNode }) {
  const { setBusy } = useActivity();
  const { setError, setNotice, showError } = useNotices();
  const { pages, latestPage, goTo } = useNavigation();
  const { setPrintJobs, setReprint } = usePrinting();
  const [openOrder, setOpenOrder] = useState<OrderDetail | null>(null);
  const [detailBack, setDetailBack] = useState<DetailBack>({ page: "orders", label: "Orders" });
  // The open order as it is when a flow resumes after an await.
  const latest = useRef(openOrder);
  latest.current = openOrder;
  // Each read of an order takes a number: only the newest read may open its order.
  const reads = useRef(0);

  useOnLock(() => setOpenOrder(null));
  useOnSignIn(() => setOpenOrder(null));
  useArrival(({ page, from, by }) => {
    if (by === "choice" && page === "order" && from !== "order") setOpenOrder(null);
  });

  const openOrderById = useCallback(
    async (orderId: string) => {
      const read = ++reads.current;
      const asked = latestPage();
      // A reply that arrives after the user moved on, or asked for another order, opens nothing:
      // the order would land on top of the page they went to.
      const overtaken = () => read !== reads.current || latestPage() !== asked;
      setBusy(true);
      setError("");
      try {
        const order = await counterGetOrder(orderId);
        if (overtaken()) return;
        if (!order) throw new Error("This order is no longer available.");
        if (order.orderId !== latest.current?.orderId) {
          setReprint((state) => ({ ...state, selected: [], keys: {} }));
        }
        const from = latestPage();
        if (pages.isSection(from)) setDetailBack({ page: from, label: pages.backLabelFor(from) });
        setOpenOrder(order);
        setPrintJobs(order.printJobs ?? []);
        setNotice("");
        goTo("detail");
      } catch (failure) {
        if (!overtaken()) showError(failure);
      } finally {
        if (read === reads.current) setBusy(false);
      }
    },
    [setBusy, setError, setNotice, showError, pages, latestPage, goTo, setPrintJobs, setReprint],
  );

  const value = useMemo(
    () => ({ openOrder, setOpenOrder, detailBack, openOrderById }),
    [openOrder, detailBack, openOrderById],
  );
  return <OpenOrderContext.Provider value={value}>{props.children}</OpenOrderContext.Provider>;
}

export function useOpenOrder(): OpenOrder {
  return required(useContext(OpenOrderContext), "useOpenOrder");
}
