// The order screen: the customer and the garment tiles in the main column, the summary in the
// side column, all inside one group of controls that is disabled while a save runs.
import { useCallback } from "react";
import { useCatalogue } from "../orders/catalogue";
import { useActivity } from "../shell/activity";
import { PageHeader } from "../shell/widgets/PageHeader";
import { counterSearchCustomers } from "../orders/commands";
import { CustomerLookupPanel } from "./CustomerLookupPanel";
import { useDraft } from "./draft";
import { GarmentPicker } from "./GarmentPicker";
import {
  addPiece,
  removeLine,
  setDiscountText,
  setLinePrice,
  setQuantity,
  type DraftCustomer,
} from "./order-draft";
import { OrderSummaryPanel } from "./OrderSummaryPanel";
import { useOrderFlows } from "./use-order-flows";
import { cn } from "../primitives/cn";
import { pagePadding } from "../primitives/page";

export function OrderPage() {
  const { busy } = useActivity();
  const { catalogue } = useCatalogue();
  const { draft, setDraft } = useDraft();
  const flows = useOrderFlows();
  const setCustomer = useCallback(
    (customer: DraftCustomer) => setDraft((current) => ({ ...current, customer })),
    [setDraft],
  );
  const onAdd = (key: string) => setDraft((current) => addPiece(current, key));
  const onSetQuantity = (key: string, quantity: number) =>
    setDraft((current) => setQuantity(current, key, quantity));

  return (
    <fieldset className="m-0 min-w-0 border-none p-0 disabled:opacity-60" disabled={busy}>
      <div
        className={cn(
          "mx-auto grid max-w-[1600px] grid-cols-[minmax(0,1fr)_360px] gap-5 max-[960px]:grid-cols-[minmax(0,1fr)]",
          pagePadding,
        )}
      >
        <div data-slot="order-entry" className="flex min-w-0 flex-col gap-[18px]">
          <PageHeader title="New order" />
          <CustomerLookupPanel
            customer={draft.customer}
            onChange={setCustomer}
            search={counterSearchCustomers}
          />
          {catalogue ? (
            <GarmentPicker
              catalogue={catalogue}
              draft={draft}
              onAdd={onAdd}
              onSetQuantity={onSetQuantity}
            />
          ) : null}
        </div>
        <aside
          data-slot="order-summary"
          className="sticky top-[128px] self-start max-[960px]:static"
        >
          {catalogue ? (
            <OrderSummaryPanel
              catalogue={catalogue}
              draft={draft}
              busy={busy}
              actions={{
                setQuantity: onSetQuantity,
                removeLine: (key) => setDraft((current) => removeLine(current, key)),
                setLinePrice: (key, paise, listPaise) =>
                  setDraft((current) => setLinePrice(current, key, paise, listPaise)),
                setDiscountText: (text) => setDraft((current) => setDiscountText(current, text)),
                save: () => void flows.saveOrder(),
                preview: () => void flows.previewDraftBill(),
                clear: flows.clearDraft,
              }}
            />
          ) : null}
        </aside>
      </div>
    </fieldset>
  );
}
