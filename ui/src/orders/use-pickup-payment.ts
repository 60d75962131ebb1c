// PickupPaymentModel: the state of the pickup form on one order's detail page, and its submit.
// The page makes it afresh for each order it shows, so nothing of one order reaches another.
import { useRef, useState } from "react";
import type { OrderDetail } from "./records";
import { errorText } from "../shell/counter-client";
import { formatInr, rupeeInputText } from "../shell/format/money";
import { useNotices } from "../shell/notices";
import { newRequestKey } from "../shell/request-key";
import { SingleFlightGuard } from "../shell/single-flight-guard";
import { counterGetOrder, counterHandOverItems } from "./commands";
import { counterRecordPayment, counterRecordSplitPayment } from "./payment-commands";
import { IdempotencyKeeper } from "./idempotency-keeper";
import {
  FINAL_SPLIT_MESSAGES,
  lastItemsText,
  linesToHandOver,
  pickupActionLabel,
  pickupFigures,
  pickupProblem,
  pieceCountLabel,
  remainingPieces,
  type PickupEntry,
} from "./pickup-payment";
import { asPaymentOrder } from "./payment-records";

interface PendingSplit {
  cashMinor: number;
  upiMinor: number;
  key: string;
}

export function usePickupPayment(detail: OrderDetail, showOrder: (order: OrderDetail) => void) {
  const { setNotice, setError } = useNotices();
  const order = asPaymentOrder(detail);
  const [chosen, setChosen] = useState<string[]>(() => linesToHandOver(order));
  const [amountText, setAmountText] = useState<string | null>(null);
  const [method, setMethodState] = useState("cash");
  const [cashText, setCashTextState] = useState("");
  const [upiText, setUpiTextState] = useState("");
  const [splitSaved, setSplitSaved] = useState(false);
  const [pendingSplit, setPendingSplit] = useState<PendingSplit | null>(null);
  const [busy, setBusy] = useState(false);
  const keeper = useRef(new IdempotencyKeeper()).current;
  const guard = useRef(new SingleFlightGuard()).current;

  const entry: PickupEntry = {
    chosen,
    amountText,
    method,
    cashText,
    upiText,
    splitSaved,
    splitPending: pendingSplit !== null,
  };
  const figures = pickupFigures(order, entry);
  const problem = pickupProblem(order, entry, figures);
  const actionLabel = busy ? "Saving…" : pickupActionLabel(entry, figures);

  const toggle = (itemId: string) =>
    setChosen((now) =>
      now.includes(itemId) ? now.filter((id) => id !== itemId) : [...now, itemId],
    );

  const submit = () =>
    guard.run(async () => {
      if (problem !== "") return;
      setBusy(true);
      const wasSplit = figures.splitActive;
      const take = figures.takeMinor;
      const cash = figures.cashMinor ?? 0;
      const upi = figures.upiMinor ?? 0;
      const handOver = order.lines
        .filter((line) => chosen.includes(line.itemId) && remainingPieces(line) > 0)
        .map((line) => line.itemId);
      const pieces = figures.chosenPieces;
      const lastItems = figures.lastItems;
      const workingBalance = order.balanceMinor;
      let replied = false;
      let request: PendingSplit | null = null;
      try {
        let shown: OrderDetail = detail;
        if (wasSplit) {
          request = pendingSplit ?? { cashMinor: cash, upiMinor: upi, key: newRequestKey() };
          setPendingSplit(request);
          shown = await counterRecordSplitPayment(order.orderId, {
            cashMinor: request.cashMinor,
            upiMinor: request.upiMinor,
            idempotencyKey: request.key,
          });
          replied = true;
          setPendingSplit(null);
          setCashTextState("");
          setUpiTextState("");
          setSplitSaved(true);
          showOrder(shown);
        } else if (take > 0) {
          const idempotencyKey = keeper.keyFor(JSON.stringify([order.orderId, take, method]));
          shown = await counterRecordPayment(order.orderId, {
            amountMinor: take,
            method,
            idempotencyKey,
          });
          keeper.rotate();
          showOrder(shown);
        }
        const owed = asPaymentOrder(shown).balanceMinor;
        if (wasSplit && handOver.length > 0 && lastItems && owed > 0) {
          throw new Error(lastItemsText(owed));
        }
        if (handOver.length > 0) {
          shown = await counterHandOverItems(order.orderId, handOver);
          showOrder(shown);
        }
        const paid = wasSplit ? (request?.cashMinor ?? 0) + (request?.upiMinor ?? 0) : take;
        const parts = [
          wasSplit
            ? `Received ${formatInr(paid)} (${formatInr(request?.cashMinor ?? 0)} Cash + ${formatInr(request?.upiMinor ?? 0)} UPI).`
            : take > 0
              ? `Received ${formatInr(take)}.`
              : "",
          pieces > 0 ? `${pieceCountLabel(pieces)} handed over.` : "",
          asPaymentOrder(shown).status === "collected" ? "Order collected." : "",
        ];
        setNotice(parts.filter((part) => part !== "").join(" "));
        setChosen(linesToHandOver(asPaymentOrder(shown)));
        setAmountText(null);
        setCashTextState("");
        setUpiTextState("");
        setSplitSaved(false);
      } catch (failure) {
        const message = errorText(failure);
        if (wasSplit && !replied && FINAL_SPLIT_MESSAGES.includes(message)) setPendingSplit(null);
        setError(message);
        try {
          const fresh = await counterGetOrder(order.orderId);
          if (fresh) {
            showOrder(fresh);
            if (method !== "split" && asPaymentOrder(fresh).balanceMinor !== workingBalance) {
              // A new key must not record a second payment of a typed amount unseen: the
              // amount is cleared with it, so the user types it again.
              keeper.rotate();
              setAmountText(null);
            }
          }
        } catch (refetch) {
          setError(errorText(refetch));
        }
      } finally {
        setBusy(false);
      }
    });

  const splitLocked = pendingSplit !== null;
  return {
    order,
    chosen,
    toggle,
    amountText:
      amountText ?? (figures.suggestedMinor > 0 ? rupeeInputText(figures.suggestedMinor) : ""),
    setAmountText: (text: string) => setAmountText(text),
    method,
    setMethod: (value: string) => {
      if (!splitLocked) setMethodState(value);
    },
    cashText,
    upiText,
    setCashText: (text: string) => {
      if (splitLocked) return;
      setCashTextState(text);
      setSplitSaved(false);
    },
    setUpiText: (text: string) => {
      if (splitLocked) return;
      setUpiTextState(text);
      setSplitSaved(false);
    },
    combinedMinor: figures.combinedMinor,
    balanceAfterMinor: figures.balanceAfterMinor,
    splitSaved,
    splitPending: splitLocked,
    problem,
    actionLabel,
    busy,
    submit,
  };
}

export type PickupPaymentModel = ReturnType<typeof usePickupPayment>;
