// Keeps the draft's quote in step with the draft: any change that could alter the price drops
// the quote at once and asks again 140 ms after the user stops, so typing a name letter by letter
// costs one request. A reply for a draft that has changed since is dropped, so the quote shown is
// always the one a save sends as reviewed.
import { useEffect, useRef, type Dispatch, type SetStateAction } from "react";
import { errorText } from "../shell/counter-client";
import { useSession } from "../shell/session";
import { counterQuoteOrder } from "./commands";
import { draftLines, orderInputOf, quoteSignature, type OrderDraft } from "./order-draft";

export const QUOTE_DELAY_MS = 140;

export function useOrderQuote(draft: OrderDraft, setDraft: Dispatch<SetStateAction<OrderDraft>>) {
  const { account } = useSession();
  const accountId = account?.id ?? null;
  const signature = quoteSignature(draft, accountId);
  const latest = useRef(draft);
  latest.current = draft;

  useEffect(() => {
    setDraft((current) =>
      current.quote === null && current.quoteFailure === ""
        ? current
        : { ...current, quote: null, quoteFailure: "" },
    );
    const asked = latest.current;
    if (accountId === null || asked.customer.name.trim() === "" || draftLines(asked).length === 0) {
      return;
    }
    let stale = false;
    const timer = setTimeout(() => {
      counterQuoteOrder(orderInputOf(asked)).then(
        (quote) => {
          if (!stale) setDraft((current) => ({ ...current, quote, quoteFailure: "" }));
        },
        (failure: unknown) => {
          if (!stale) setDraft((current) => ({ ...current, quoteFailure: errorText(failure) }));
        },
      );
    }, QUOTE_DELAY_MS);
    return () => {
      stale = true;
      clearTimeout(timer);
    };
    // The signature holds everything the quote depends on.
  }, [signature, accountId, setDraft]);
}
