// The order being entered. It lives above the sign-in on purpose: whoever signs in next finds the
// same customer, lines and request key. Only its quote goes at lock, to be asked for again by the
// next person signed in.
import {
  createContext,
  useContext,
  useMemo,
  useState,
  type Dispatch,
  type ReactNode,
  type SetStateAction,
} from "react";
import { required } from "../shell/notices";
import { useOnLock } from "../shell/session";
import { emptyDraft, type OrderDraft } from "./order-draft";
import { useOrderQuote } from "./use-order-quote";

interface Draft {
  draft: OrderDraft;
  setDraft: Dispatch<SetStateAction<OrderDraft>>;
}

const DraftContext = createContext<Draft | null>(null);

export function DraftProvider(props: { children: ReactNode }) {
  const [draft, setDraft] = useState<OrderDraft>(emptyDraft);
  useOnLock(() => setDraft((current) => ({ ...current, quote: null, quoteFailure: "" })));
  useOrderQuote(draft, setDraft);
  const value = useMemo(() => ({ draft, setDraft }), [draft]);
  return <DraftContext.Provider value={value}>{props.children}</DraftContext.Provider>;
}

export function useDraft(): Draft {
  return required(useContext(DraftContext), "useDraft");
}
