// An administrator's correction of a saved bill: customer, items, prices and extra discount, with
// a reason, and the void of a payment. It stands in for the order's detail page while open and
// changes nothing until Save changes or a void succeeds; both hand the new order back to it.
import { useEffect, useState } from "react";
import { useCatalogue } from "../orders/catalogue";
import type { CatalogueSnapshot } from "../orders/catalogue-records";
import { PaymentsPanel } from "../widgets/PaymentsPanel";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { Input } from "../primitives/input";
import { Select } from "../primitives/select";
import { formatInr } from "../shell/format/money";
import { useNavigation } from "../shell/navigation-context";
import { useNotices } from "../shell/notices";
import { useDebouncedRequest } from "../shell/use-debounced-request";
import { FormField } from "../shell/widgets/FormField";
import { PageHeader } from "../shell/widgets/PageHeader";
import { useOpenOrder } from "../orders/open-order";
import { counterEditOrder, counterQuoteOrder } from "../orders/commands";
import {
  addEditLine,
  asEditableOrder,
  checkEditFields,
  editGarmentChoices,
  editServiceChoices,
  initialEditFields,
  itemsLocked,
  reasonValid,
  type EditFields,
  type EditableOrder,
  type EditLine,
} from "./edit-bill-model";
import type { OrderDetail, Quote } from "../orders/records";
import { Page } from "../primitives/page";

export const EDIT_QUOTE_DELAY_MS = 250;
export const BILL_UPDATED_NOTICE =
  "Bill updated. Reprint the bill or tags if the customer needs new copies.";

export function EditBillScreen() {
  const { openOrder } = useOpenOrder();
  const { catalogue } = useCatalogue();
  if (!openOrder || !catalogue) return null;
  // Opening the screen again starts from the order as it is then.
  return <EditBill key={openOrder.orderId} detail={openOrder} catalogue={catalogue} />;
}

// The quote of the fields as they stand, asked 250 ms after the last change that leaves them
// valid; a reply for fields that have changed since is dropped.
function useEditQuote(inputText: string | null) {
  const [quote, setQuote] = useState<Quote | null>(null);
  const [quoteError, setQuoteError] = useState("");
  useEffect(() => {
    if (inputText === null) setQuote(null);
  }, [inputText]);
  useDebouncedRequest(
    inputText,
    EDIT_QUOTE_DELAY_MS,
    () => counterQuoteOrder(JSON.parse(inputText ?? "null")),
    (fresh) => {
      setQuote(fresh);
      setQuoteError("");
    },
    (text) => {
      setQuote(null);
      setQuoteError(text);
    },
  );
  return { quote, quoteError };
}

function EditBill(props: { detail: OrderDetail; catalogue: CatalogueSnapshot }) {
  const { setOpenOrder } = useOpenOrder();
  const { goTo } = useNavigation();
  const { setNotice, showError } = useNotices();
  const order = asEditableOrder(props.detail);
  const [fields, setFields] = useState<EditFields>(() => initialEditFields(order));
  const [reason, setReason] = useState("");
  const [busy, setBusy] = useState(false);
  const checked = checkEditFields(fields);
  const input = "input" in checked ? checked.input : null;
  const { quote, quoteError } = useEditQuote(input ? JSON.stringify(input) : null);
  const message = "message" in checked ? checked.message : quoteError;
  const locked = itemsLocked(order);

  const backToDetail = (changed: OrderDetail) => {
    setOpenOrder(changed);
    goTo("detail");
  };

  const save = async () => {
    if (!input || !quote || busy || !reasonValid(reason)) return;
    setBusy(true);
    try {
      const changed = await counterEditOrder(order.orderId, {
        ...input,
        reason: reason.trim(),
        reviewedTotalMinor: quote.totalMinor,
      });
      backToDetail(changed);
      setNotice(BILL_UPDATED_NOTICE);
    } catch (failure) {
      showError(failure);
    } finally {
      setBusy(false);
    }
  };

  const setLine = (at: number, change: Partial<EditLine>) =>
    setFields((now) => ({
      ...now,
      lines: now.lines.map((line, i) => (i === at ? { ...line, ...change } : line)),
    }));

  return (
    <Page>
      <div>
        <Button variant="outline" disabled={busy} onClick={() => goTo("detail")}>
          ← Back to bill
        </Button>
      </div>
      <PageHeader
        title={`Edit bill ${order.orderNumber}`}
        subtitle="Change what is wrong, give a reason, then Save. Nothing changes until you save."
      />
      <Card className="grid gap-3 sm:grid-cols-2" aria-label="Customer">
        <FormField label="Customer name">
          <Input
            maxLength={80}
            value={fields.name}
            onChange={(event) => setFields((now) => ({ ...now, name: event.target.value }))}
          />
        </FormField>
        <FormField label="Mobile number">
          <Input
            type="tel"
            inputMode="tel"
            value={fields.phone}
            onChange={(event) => setFields((now) => ({ ...now, phone: event.target.value }))}
          />
        </FormField>
      </Card>
      <Card className="grid gap-3" aria-label="Items">
        <h2 className="m-0 text-lg font-bold">Items</h2>
        {locked ? (
          <p className="m-0 text-counter-warn-ink">
            Some items were already packed or handed over, so items and quantities are locked.
            Prices, the customer and payments can still change.
          </p>
        ) : null}
        <ul className="m-0 grid list-none gap-3 p-0">
          {fields.lines.map((line, at) => (
            <li
              key={`${line.garmentId}|${line.serviceId}`}
              className="grid items-end gap-2 sm:grid-cols-[1fr_7rem_9rem_auto]"
            >
              <span className="font-semibold">{line.label}</span>
              <FormField label="Quantity">
                <Input
                  inputMode="numeric"
                  aria-label={`Quantity for ${line.label}`}
                  disabled={locked}
                  value={line.quantityText}
                  onChange={(event) => setLine(at, { quantityText: event.target.value })}
                />
              </FormField>
              <FormField label="Price each (₹)">
                <Input
                  inputMode="decimal"
                  aria-label={`Price each for ${line.label}`}
                  value={line.priceText}
                  onChange={(event) => setLine(at, { priceText: event.target.value })}
                />
              </FormField>
              <Button
                variant="outline"
                disabled={locked || fields.lines.length <= 1}
                onClick={() =>
                  setFields((now) => ({ ...now, lines: now.lines.filter((_, i) => i !== at) }))
                }
              >
                {`Remove ${line.label}`}
              </Button>
            </li>
          ))}
        </ul>
        {locked ? null : (
          <AddItem
            catalogue={props.catalogue}
            onAdd={(garmentId, serviceId) =>
              setFields((now) => ({
                ...now,
                lines: addEditLine(now.lines, props.catalogue, garmentId, serviceId),
              }))
            }
          />
        )}
        <FormField label="Extra discount (₹)">
          <Input
            inputMode="decimal"
            placeholder="0"
            value={fields.discountText}
            onChange={(event) => setFields((now) => ({ ...now, discountText: event.target.value }))}
          />
        </FormField>
      </Card>
      <Card>
        <PaymentsPanel
          order={props.detail}
          saving={busy}
          setSaving={setBusy}
          onVoided={backToDetail}
        />
      </Card>
      <Card className="grid gap-3" aria-label="Save changes">
        <Totals order={order} quote={quote} />
        <FormField label="Reason for the change">
          <Input
            maxLength={200}
            placeholder="For example, customer added a shirt"
            value={reason}
            onChange={(event) => setReason(event.target.value)}
          />
        </FormField>
        {message ? (
          <p role="alert" className="m-0 text-counter-bad-ink">
            {message}
          </p>
        ) : null}
        <div className="flex flex-wrap justify-end gap-2">
          <Button variant="outline" disabled={busy} onClick={() => goTo("detail")}>
            Cancel
          </Button>
          <Button
            disabled={!input || !quote || busy || !reasonValid(reason)}
            onClick={() => void save()}
          >
            {busy ? "Saving…" : "Save changes"}
          </Button>
        </div>
      </Card>
    </Page>
  );
}

function AddItem(props: {
  catalogue: CatalogueSnapshot;
  onAdd: (garmentId: string, serviceId: string) => void;
}) {
  const [garmentId, setGarmentId] = useState("");
  const [serviceId, setServiceId] = useState("");
  const services = garmentId ? editServiceChoices(props.catalogue, garmentId) : [];
  return (
    <div className="grid items-end gap-2 sm:grid-cols-[1fr_1fr_auto]">
      <FormField label="Add garment">
        <Select
          value={garmentId}
          onChange={(event) => {
            setGarmentId(event.target.value);
            setServiceId("");
          }}
        >
          <option value="">Choose a garment</option>
          {editGarmentChoices(props.catalogue).map((garment) => (
            <option key={garment.id} value={garment.id}>
              {garment.nameEn}
            </option>
          ))}
        </Select>
      </FormField>
      <FormField label="Service">
        <Select value={serviceId} onChange={(event) => setServiceId(event.target.value)}>
          <option value="">Choose a service</option>
          {services.map((service) => (
            <option key={service.id} value={service.id}>
              {service.name}
            </option>
          ))}
        </Select>
      </FormField>
      <Button
        variant="outline"
        disabled={!garmentId || !serviceId}
        onClick={() => {
          props.onAdd(garmentId, serviceId);
          setGarmentId("");
          setServiceId("");
        }}
      >
        Add item
      </Button>
    </div>
  );
}

function Totals(props: { order: EditableOrder; quote: Quote | null }) {
  const { order, quote } = props;
  const difference = quote ? quote.totalMinor - order.paidMinor : null;
  return (
    <dl className="m-0 grid grid-cols-[1fr_auto] gap-1">
      <dt>Was</dt>
      <dd className="m-0 text-right">{formatInr(order.totalMinor)}</dd>
      <dt>Now</dt>
      <dd className="m-0 text-right">{quote ? formatInr(quote.totalMinor) : "…"}</dd>
      <dt>Paid</dt>
      <dd className="m-0 text-right">{formatInr(order.paidMinor)}</dd>
      <dt>{difference !== null && difference < 0 ? "To give back" : "Balance"}</dt>
      <dd className="m-0 text-right font-bold">
        {difference === null ? "…" : formatInr(Math.abs(difference))}
      </dd>
    </dl>
  );
}
