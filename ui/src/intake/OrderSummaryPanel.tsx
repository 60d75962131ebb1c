// The right-hand column of the order screen: the lines with their quantities and bill prices,
// the discount, the totals and Save & Print. It only shows the draft and reports what the user
// does; the screen changes the draft.
import { useEffect, useState } from "react";
import type { CatalogueSnapshot } from "../orders/catalogue-records";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { Dialog, DialogFooter, DialogTitle } from "../primitives/dialog";
import { Input } from "../primitives/input";
import { formatInr, parseRupees, percentText, rupeeInputText } from "../shell/format/money";
import { FormField } from "../shell/widgets/FormField";
import { draftHasContent, draftLines, type DraftLine, type OrderDraft } from "./order-draft";
import {
  QUICK_DISCOUNT_PERCENTS,
  automaticDiscountMinor,
  canSave,
  discountTextValid,
  quickDiscountMinor,
  quotedLine,
  saveBlockReason,
} from "./order-summary-model";
import type { Quote, QuoteLine } from "../orders/records";

export interface SummaryActions {
  setQuantity: (key: string, quantity: number) => void;
  removeLine: (key: string) => void;
  setLinePrice: (key: string, paise: number, listPaise: number) => void;
  setDiscountText: (text: string) => void;
  save: () => void;
  preview: () => void;
  clear: () => void;
}

export function OrderSummaryPanel(props: {
  catalogue: CatalogueSnapshot;
  draft: OrderDraft;
  busy: boolean;
  actions: SummaryActions;
}) {
  const { draft, actions } = props;
  const quote = draft.quote;
  // The price editors stand on the last quote received, so that they stay in place while a
  // newer quote is on its way.
  const [lastQuote, setLastQuote] = useState<Quote | null>(quote);
  useEffect(() => {
    if (quote) setLastQuote(quote);
  }, [quote]);
  const lines = draftLines(draft);
  const automatic = quote ? automaticDiscountMinor(quote) : 0;
  const amount = (paise: number | undefined) =>
    quote && paise !== undefined ? formatInr(paise) : "—";
  const reason = saveBlockReason(draft);
  const enabled = canSave(draft, props.busy);

  return (
    <Card
      className="grid max-h-[calc(100vh-150px)] gap-4 overflow-y-auto"
      aria-label="Current order"
    >
      <div>
        <h2 className="m-0 text-lg font-bold">Current order</h2>
        <p className="m-0">{draft.customer.name.trim() || "Customer name needed"}</p>
        <p className="m-0">{draft.customer.phone.trim() || "Mobile number needed"}</p>
        <p className="m-0 text-counter-quiet-ink">{`${quote?.pieceCount ?? 0} pieces`}</p>
      </div>
      {lines.length === 0 ? (
        <p className="m-0">Tap a service on a garment to add it.</p>
      ) : (
        <ul className="m-0 grid list-none gap-3 p-0">
          {lines.map((line) => (
            <SummaryLine
              key={line.key}
              catalogue={props.catalogue}
              line={line}
              quoted={quotedLine(quote, line.garmentId, line.serviceId)}
              lastQuoted={quotedLine(lastQuote, line.garmentId, line.serviceId)}
              actions={actions}
            />
          ))}
        </ul>
      )}
      <dl className="m-0 grid grid-cols-[1fr_auto] gap-1">
        <dt>Subtotal</dt>
        <dd className="m-0 text-right">{amount(quote?.subtotalMinor)}</dd>
        {quote && automatic > 0 ? (
          <>
            <dt>{`Discount (${percentText(quote.discountPercentBp)}%)`}</dt>
            <dd className="m-0 text-right">{`-${formatInr(automatic)}`}</dd>
          </>
        ) : null}
        {quote && quote.manualDiscountMinor > 0 ? (
          <>
            <dt>Extra discount</dt>
            <dd className="m-0 text-right">{`-${formatInr(quote.manualDiscountMinor)}`}</dd>
          </>
        ) : null}
        <dt className="font-bold">Total</dt>
        <dd className="m-0 text-right font-bold">{amount(quote?.totalMinor)}</dd>
      </dl>
      <DiscountEditor
        text={draft.discount}
        quote={quote}
        automatic={automatic}
        onChange={actions.setDiscountText}
      />
      <div className="grid gap-2">
        <Button
          variant="pos"
          className="min-h-12"
          disabled={!enabled}
          onClick={() => actions.save()}
        >
          {props.busy ? "Saving and dispatching…" : "Save & Print"}
        </Button>
        <Button
          variant="outline"
          className="min-h-12"
          disabled={!enabled}
          onClick={() => actions.preview()}
        >
          Preview bill
        </Button>
        {reason ? <p className="m-0 text-counter-quiet-ink">{reason}</p> : null}
      </div>
      {draftHasContent(draft) ? <ClearOrder onClear={actions.clear} /> : null}
    </Card>
  );
}

function SummaryLine(props: {
  catalogue: CatalogueSnapshot;
  line: DraftLine;
  quoted: QuoteLine | undefined;
  lastQuoted: QuoteLine | undefined;
  actions: SummaryActions;
}) {
  const { line, quoted, actions } = props;
  const garment = props.catalogue.garments.find((item) => item.id === line.garmentId);
  const service = props.catalogue.services.find((item) => item.id === line.serviceId);
  const name = `${garment?.nameEn ?? quoted?.garment ?? ""} ${service?.name ?? quoted?.service ?? ""}`;
  return (
    <li className="grid gap-2 border-b border-counter-line pb-3">
      <div className="flex items-start justify-between gap-2">
        <div>
          <div className="font-semibold">{garment?.nameEn ?? quoted?.garment}</div>
          <div className="text-counter-quiet-ink">{service?.name ?? quoted?.service}</div>
        </div>
        <Button
          variant="ghost"
          className="min-h-12"
          aria-label={`Remove ${name}`}
          onClick={() => actions.removeLine(line.key)}
        >
          ×
        </Button>
      </div>
      <p className="m-0">
        {quoted
          ? `${quoted.quantity} × ${formatInr(quoted.unitPriceMinor)} = ${formatInr(quoted.lineTotalMinor)}`
          : "Quote…"}
      </p>
      <div className="flex items-center gap-1">
        <Button
          variant="outline"
          className="min-h-12"
          aria-label={`Fewer ${name}`}
          onClick={() => actions.setQuantity(line.key, line.quantity - 1)}
        >
          −
        </Button>
        <Input
          type="number"
          min={1}
          className="h-12 w-20 text-center"
          aria-label={`Quantity of ${name}`}
          value={line.quantity}
          onChange={(event) => {
            const typed = Math.trunc(Number(event.target.value));
            actions.setQuantity(line.key, Number.isFinite(typed) ? typed : 0);
          }}
        />
        <Button
          variant="outline"
          className="min-h-12"
          aria-label={`More ${name}`}
          onClick={() => actions.setQuantity(line.key, line.quantity + 1)}
        >
          +
        </Button>
      </div>
      {props.lastQuoted ? (
        <LinePriceEditor
          key={props.lastQuoted.listPriceMinor}
          quoted={props.lastQuoted}
          onPrice={(paise) =>
            actions.setLinePrice(line.key, paise, props.lastQuoted?.listPriceMinor ?? paise)
          }
        />
      ) : null}
    </li>
  );
}

// The bill price of one line. Every readable edit takes effect at once; leaving the field closes
// it. The core refuses a price it will not take.
function LinePriceEditor(props: { quoted: QuoteLine; onPrice: (paise: number) => void }) {
  const { quoted } = props;
  const [open, setOpen] = useState(false);
  const [text, setText] = useState(rupeeInputText(quoted.unitPriceMinor));
  const changed = quoted.unitPriceMinor !== quoted.listPriceMinor;
  const listText = `Rate card ₹${rupeeInputText(quoted.listPriceMinor)}`;
  if (!open) {
    return (
      <Button
        variant="link"
        className="min-h-12 justify-start px-0"
        onClick={() => {
          setText(rupeeInputText(quoted.unitPriceMinor));
          setOpen(true);
        }}
      >
        {changed ? `${listText} · change` : "Change price"}
      </Button>
    );
  }
  return (
    <div className="grid gap-1">
      <FormField label="₹ each">
        <Input
          autoFocus
          inputMode="decimal"
          value={text}
          onChange={(event) => {
            setText(event.target.value);
            const paise = event.target.value.trim() === "" ? null : parseRupees(event.target.value);
            if (paise !== null) props.onPrice(paise);
          }}
          onBlur={() => {
            setOpen(false);
            setText(rupeeInputText(quoted.unitPriceMinor));
          }}
        />
      </FormField>
      {changed ? <p className="m-0 text-counter-quiet-ink">{listText}</p> : null}
    </div>
  );
}

function DiscountEditor(props: {
  text: string;
  quote: Quote | null;
  automatic: number;
  onChange: (text: string) => void;
}) {
  const [opened, setOpened] = useState(false);
  const open = opened || props.text.trim() !== "";
  if (!open) {
    return (
      <Button variant="outline" className="min-h-12" onClick={() => setOpened(true)}>
        Give a discount
      </Button>
    );
  }
  const { quote } = props;
  return (
    <div className="grid gap-2">
      <FormField label="Discount on this bill (₹)">
        <Input
          inputMode="decimal"
          placeholder="0"
          value={props.text}
          onChange={(event) => props.onChange(event.target.value)}
        />
      </FormField>
      <div className="flex flex-wrap gap-2">
        {QUICK_DISCOUNT_PERCENTS.map((percent) => (
          <Button
            key={percent}
            variant="outline"
            className="min-h-12"
            disabled={!quote}
            onClick={() => {
              if (!quote) return;
              const largest = quote.subtotalMinor - props.automatic;
              props.onChange(
                rupeeInputText(quickDiscountMinor(quote.subtotalMinor, percent, largest)),
              );
            }}
          >
            {`${percent}%`}
          </Button>
        ))}
        <Button
          variant="ghost"
          className="min-h-12"
          onClick={() => {
            props.onChange("");
            setOpened(false);
          }}
        >
          No discount
        </Button>
      </div>
      {discountTextValid(props.text) ? null : (
        <p role="alert" className="m-0 text-counter-bad-ink">
          Enter the discount as an amount such as 50 or 50.50.
        </p>
      )}
    </div>
  );
}

function ClearOrder(props: { onClear: () => void }) {
  const [asking, setAsking] = useState(false);
  return (
    <>
      <Button variant="ghost" className="min-h-12" onClick={() => setAsking(true)}>
        Clear order
      </Button>
      <Dialog open={asking} onClose={() => setAsking(false)} aria-labelledby="clear-order-title">
        <DialogTitle id="clear-order-title">Throw this order away?</DialogTitle>
        <DialogFooter>
          <Button variant="outline" className="min-h-12" onClick={() => setAsking(false)}>
            No
          </Button>
          <Button
            variant="destructive"
            className="min-h-12"
            onClick={() => {
              setAsking(false);
              props.onClear();
            }}
          >
            Yes, clear it
          </Button>
        </DialogFooter>
      </Dialog>
    </>
  );
}
