// The order queue behind the Orders / Pickup page, kept by the root so that the text, segment,
// counts and rows survive navigation. It asks the core only while its page is shown, waits 180 ms
// after each keystroke, and drops every reply that comes after its inputs changed.
import {
  createContext,
  useCallback,
  useContext,
  useEffect,
  useMemo,
  useRef,
  useState,
  type ReactNode,
} from "react";
import { useArrival, useNavigation } from "../shell/navigation-context";
import { required, useNotices } from "../shell/notices";
import { sameRows } from "../shell/same-fields";
import { useOnLock, useSession } from "../shell/session";
import { counterListTrashRequests, counterOrderQueueCounts, counterSearchOrders } from "./commands";
import type { Segment } from "./pickup";
import type { OrderQueueCounts, OrderSummary, TrashRequest } from "./records";

export const PAGE_SIZE = 50;
export const SEARCH_DELAY_MS = 180;

interface OrderQueue {
  text: string;
  setText: (text: string) => void;
  segment: Segment;
  setSegment: (segment: Segment) => void;
  counts: OrderQueueCounts | null;
  rows: OrderSummary[];
  loading: boolean;
  more: boolean;
  loadMore: () => void;
  reload: () => void;
  // The trash requests asked for on arriving at the page, for the first load of their panel.
  takeEarlyTrashRequests: () => Promise<TrashRequest[]> | null;
}

const OrderQueueContext = createContext<OrderQueue | null>(null);

// The replies asked for on arriving at the page, each taken once by the effect that would ask.
interface EarlyReplies {
  counts: Promise<OrderQueueCounts> | null;
  list: { filter: string; reply: Promise<OrderSummary[]> } | null;
  trashRequests: Promise<TrashRequest[]> | null;
}

// A reply nobody takes must not be reported as an unhandled failure; the one who takes it sees it.
function quiet<T>(reply: Promise<T>): Promise<T> {
  reply.catch(() => undefined);
  return reply;
}

export function OrderQueueProvider(props: { children: ReactNode }) {
  const { account } = useSession();
  const { page } = useNavigation();
  const { showError } = useNotices();
  const active = account !== null && page === "orders";
  const [text, setText] = useState("");
  const [segment, setSegment] = useState<Segment>("open");
  const [counts, setCounts] = useState<OrderQueueCounts | null>(null);
  const [rows, setRows] = useState<OrderSummary[]>([]);
  const [loading, setLoading] = useState(active);
  const [more, setMore] = useState(false);
  const [reloads, setReloads] = useState(0);
  const [fetchingMore, setFetchingMore] = useState(false);
  const generation = useRef(0);

  const trimmed = text.trim();
  const filter = trimmed !== "" ? "all" : segment;

  // Arriving from another page asks for the counts and a segment's list at once, while the page
  // draws its kept rows again; the effects below take these replies instead of asking again.
  const early = useRef<EarlyReplies | null>(null);
  useArrival(({ page: next, from }) => {
    if (next !== "orders" || from === "orders" || account === null) return;
    early.current = {
      counts: quiet(counterOrderQueueCounts()),
      list:
        trimmed === ""
          ? { filter, reply: quiet(counterSearchOrders("", 0, PAGE_SIZE, filter)) }
          : null,
      trashRequests: account.role === "admin" ? quiet(counterListTrashRequests()) : null,
    };
  });
  const takeEarly = useCallback(<K extends keyof EarlyReplies>(key: K): EarlyReplies[K] | null => {
    const replies = early.current;
    if (!replies) return null;
    const taken = replies[key];
    replies[key] = null;
    return taken;
  }, []);

  useEffect(() => {
    if (!active) return;
    let current = true;
    (takeEarly("counts") ?? counterOrderQueueCounts()).then(
      (reply) => current && setCounts(reply),
      (failure) => current && showError(failure),
    );
    return () => {
      current = false;
    };
  }, [active, reloads, showError]);

  useEffect(() => {
    if (!active) {
      setLoading(false);
      return;
    }
    const mine = ++generation.current;
    setFetchingMore(false);
    setLoading(true);
    const asked = takeEarly("list");
    const search = () =>
      (asked && trimmed === "" && asked.filter === filter
        ? asked.reply
        : counterSearchOrders(trimmed, 0, PAGE_SIZE, filter)
      ).then(
        (reply) => {
          if (generation.current !== mine) return;
          // The page's rows are usually drawn already from the kept list: an equal reply keeps
          // them, so nothing derived from them is worked out again.
          setRows((shown) => (sameRows(shown, reply) ? shown : reply));
          setMore(reply.length === PAGE_SIZE);
          setLoading(false);
        },
        (failure) => {
          if (generation.current !== mine) return;
          showError(failure);
          setLoading(false);
        },
      );
    // A segment's list is asked for at once, beside the counts, rather than after the page has
    // drawn its kept rows again; only typing waits for a pause.
    let timer: ReturnType<typeof setTimeout> | undefined;
    if (trimmed !== "") timer = setTimeout(search, SEARCH_DELAY_MS);
    else void search();
    return () => {
      clearTimeout(timer);
      // A reply that comes after the inputs changed, or after the page was left, is dropped.
      if (generation.current === mine) generation.current++;
    };
  }, [active, trimmed, filter, reloads, showError]);

  const loadMore = useCallback(() => {
    if (!active || !more || loading || fetchingMore) return;
    const mine = generation.current;
    setFetchingMore(true);
    setLoading(true);
    counterSearchOrders(trimmed, rows.length, PAGE_SIZE, filter).then(
      (reply) => {
        if (generation.current !== mine) return;
        setRows((shown) => [...shown, ...reply]);
        setMore(reply.length === PAGE_SIZE);
        setFetchingMore(false);
        setLoading(false);
      },
      (failure) => {
        if (generation.current !== mine) return;
        showError(failure);
        setFetchingMore(false);
        setLoading(false);
      },
    );
  }, [active, more, loading, fetchingMore, trimmed, rows.length, filter, showError]);

  const reload = useCallback(() => setReloads((count) => count + 1), []);
  const takeEarlyTrashRequests = useCallback(() => takeEarly("trashRequests"), [takeEarly]);

  useOnLock(() => {
    early.current = null;
    setText("");
    setSegment("open");
    setCounts(null);
    setRows([]);
    setMore(false);
    reload();
  });

  const value = useMemo(
    () => ({
      text,
      setText,
      segment,
      setSegment,
      counts,
      rows,
      loading,
      more,
      loadMore,
      reload,
      takeEarlyTrashRequests,
    }),
    [text, segment, counts, rows, loading, more, loadMore, reload, takeEarlyTrashRequests],
  );
  return <OrderQueueContext.Provider value={value}>{props.children}</OrderQueueContext.Provider>;
}

export function useOrderQueue(): OrderQueue {
  return required(useContext(OrderQueueContext), "useOrderQueue");
}
