// Keeps the draft's quote in step with the draft: any change that could alter the price drops
// the quote at once and asks again 140 ms after the user stops, so typing a name letter by letter
// costs one request. A reply for a draft that has changed since is dropped, so the quote shown is
// always the one a save sends as reviewed.
import { useEffect, type Dispatch, type SetStateAction } from "react";
import { useDebouncedRequest } from "../shell/use-debounced-request";
import { useSession } from "../shell/session";
import { counterQuoteOrder } from "../orders/commands";
import { draftLines, orderInputOf, quoteSignature, type OrderDraft } from "./order-draft";

export const QUOTE_DELAY_MS = 140;

export function useOrderQuote(draft: OrderDraft, setDraft: Dispatch<SetStateAction<OrderDraft>>) {
  const { account } = useSession();
  const signature = quoteSignature(draft, account?.id ?? null);
  const askable =
    account !== null && draft.customer.name.trim() !== "" && draftLines(draft).length > 0;

  useEffect(() => {
    setDraft((current) =>
      current.quote === null && current.quoteFailure === ""
        ? current
        : { ...current, quote: null, quoteFailure: "" },
    );
  }, [signature, setDraft]);

  useDebouncedRequest(
    askable ? signature : null,
    QUOTE_DELAY_MS,
    () => counterQuoteOrder(orderInputOf(draft)),
    (quote) => setDraft((current) => ({ ...current, quote, quoteFailure: "" })),
    (text) => setDraft((current) => ({ ...current, quoteFailure: text })),
  );
}
