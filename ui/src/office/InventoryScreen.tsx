// The shop's supplies with their stock: what is low, adding an item with its opening stock,
// recording stock moves, and (for the administrator) deleting an item with its history.
import { useState } from "react";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { Input } from "../primitives/input";
import { Select } from "../primitives/select";
import { formatInr } from "../shell/format/money";
import { useNotices } from "../shell/notices";
import { useAccount } from "../shell/session";
import { DeleteConfirm } from "../shell/widgets/DeleteConfirm";
import { EmptyState } from "../shell/widgets/EmptyState";
import { FormField } from "../shell/widgets/FormField";
import { PageHeader } from "../shell/widgets/PageHeader";
import { StatCard, statGridClasses } from "../shell/widgets/StatCard";
import {
  adjustInventory,
  createInventoryItem,
  deleteInventoryItem,
  listInventory,
  optionalText,
  parseMoneyText,
  parseQuantityText,
} from "./office-client";
import {
  ActionsHeading,
  CellNote,
  FormButtons,
  FormRow,
  NUMBER_CELL,
  OfficeTable,
  PanelForm,
  ToneBadge,
  type FormPanelProps,
  type TextKeys,
  textField,
} from "./OfficeTable";
import type { InventoryItemRecord, StockTransactionType } from "./records";

import { useLatestReply } from "./use-latest-reply";
import { Page } from "../primitives/page";

export const QUANTITY_TEXT =
  "Enter a quantity above zero with at most three decimals, like 2 or 0.5.";
const COST_TEXT = "Enter the cost as an amount like 120 or 120.50.";

export const STOCK_MOVES = {
  in: { label: "Stock in (received)", type: "stock_in", sign: 1, reason: "Stock received" },
  out: { label: "Stock out (used)", type: "stock_out", sign: -1, reason: "Used in the shop" },
  up: { label: "Count correction: add", type: "adjustment", sign: 1, reason: "Count correction" },
  down: {
    label: "Count correction: remove",
    type: "adjustment",
    sign: -1,
    reason: "Count correction",
  },
} as const satisfies Record<
  string,
  { label: string; type: StockTransactionType; sign: 1 | -1; reason: string }
>;

type MoveKey = keyof typeof STOCK_MOVES;
const MOVE_KEYS = Object.keys(STOCK_MOVES) as MoveKey[];

interface AddForm {
  name: string;
  unit: string;
  minimum: string;
  opening: string;
  cost: string;
  notes: string;
}

const EMPTY_ADD_FORM: AddForm = {
  name: "",
  unit: "",
  minimum: "",
  opening: "",
  cost: "",
  notes: "",
};

interface AdjustForm {
  itemId: string;
  name: string;
  move: MoveKey;
  quantity: string;
  reason: string;
}

export function InventoryScreen() {
  const account = useAccount();
  const { showError, setError, setNotice } = useNotices();
  const [reload, setReload] = useState(0);
  const items = useLatestReply(() => listInventory(), [reload]);
  const [addForm, setAddForm] = useState<AddForm | null>(null);
  const [adjustForm, setAdjustForm] = useState<AdjustForm | null>(null);
  const [busy, setBusy] = useState(false);

  const run = async (save: () => Promise<unknown>, close: () => void, notice: string) => {
    setBusy(true);
    try {
      await save();
      close();
      setReload((count) => count + 1);
      setNotice(notice);
    } catch (failure) {
      showError(failure);
    } finally {
      setBusy(false);
    }
  };

  const saveItem = (form: AddForm) => {
    const minimum = parseQuantityText(form.minimum, true);
    const opening = parseQuantityText(form.opening, true);
    if (minimum === null || opening === null) {
      setError(QUANTITY_TEXT);
      return;
    }
    const cost = parseMoneyText(form.cost);
    if (cost === null) {
      setError(COST_TEXT);
      return;
    }
    const input = {
      name: form.name.trim(),
      unit: form.unit.trim(),
      minimumQuantity: minimum,
      openingQuantity: opening > 0 ? opening : undefined,
      purchaseCostMinor: cost > 0 ? cost : undefined,
      notes: optionalText(form.notes),
    };
    void run(
      () => createInventoryItem(input),
      () => setAddForm(null),
      "Item added.",
    );
  };

  const saveMove = (form: AdjustForm) => {
    const quantity = parseQuantityText(form.quantity, false);
    if (quantity === null) {
      setError(QUANTITY_TEXT);
      return;
    }
    const move = STOCK_MOVES[form.move];
    const input = {
      itemId: form.itemId,
      transactionType: move.type,
      changeQuantity: quantity * move.sign,
      reason: form.reason.trim(),
    };
    void run(
      () => adjustInventory(input),
      () => setAdjustForm(null),
      "Stock updated.",
    );
  };

  const remove = async (item: InventoryItemRecord, reason: string) => {
    try {
      await deleteInventoryItem(item.id, reason);
      setReload((count) => count + 1);
      setNotice("Item deleted.");
    } catch (failure) {
      showError(failure);
    }
  };

  const openAdjust = (item: InventoryItemRecord) =>
    setAdjustForm({
      itemId: item.id,
      name: item.name,
      move: "in",
      quantity: "",
      reason: STOCK_MOVES.in.reason,
    });

  const low = items?.filter((item) => item.lowStock).length ?? 0;

  return (
    <Page>
      <PageHeader
        title="Inventory"
        subtitle="Detergent, hangers, packaging and other supplies."
        actions={<Button onClick={() => setAddForm({ ...EMPTY_ADD_FORM })}>Add item</Button>}
      />
      {items ? (
        <div className={statGridClasses}>
          <StatCard label="Items" value={items.length} />
          <StatCard
            label="Low stock"
            value={low}
            tone={low > 0 ? "bad" : "good"}
            hint="At or below the minimum"
          />
        </div>
      ) : null}
      {addForm ? (
        <AddItemForm
          form={addForm}
          saving={busy}
          onChange={setAddForm}
          onSave={saveItem}
          onCancel={() => setAddForm(null)}
        />
      ) : null}
      {adjustForm ? (
        <PanelForm
          title="Adjust stock"
          heading={`Adjust stock: ${adjustForm.name}`}
          onSubmit={() => saveMove(adjustForm)}
        >
          <FormRow>
            <FormField label="What happened">
              <Select
                value={adjustForm.move}
                onChange={(event) => {
                  const move = event.target.value as MoveKey;
                  setAdjustForm({ ...adjustForm, move, reason: STOCK_MOVES[move].reason });
                }}
              >
                {MOVE_KEYS.map((key) => (
                  <option key={key} value={key}>
                    {STOCK_MOVES[key].label}
                  </option>
                ))}
              </Select>
            </FormField>
            <FormField label="Quantity">
              <Input
                inputMode="decimal"
                value={adjustForm.quantity}
                onChange={(event) => setAdjustForm({ ...adjustForm, quantity: event.target.value })}
              />
            </FormField>
            <FormField label="Reason">
              <Input
                maxLength={200}
                value={adjustForm.reason}
                onChange={(event) => setAdjustForm({ ...adjustForm, reason: event.target.value })}
              />
            </FormField>
          </FormRow>
          <FormButtons
            save="Save stock change"
            saving={busy}
            onCancel={() => setAdjustForm(null)}
          />
        </PanelForm>
      ) : null}
      <Card>
        {items === null ? null : items.length === 0 ? (
          <EmptyState message="No items yet. Add the supplies you want to keep an eye on." />
        ) : (
          <OfficeTable
            head={
              <>
                <th>Item</th>
                <th className={NUMBER_CELL}>In stock</th>
                <th className={NUMBER_CELL}>Warn at</th>
                <th className={NUMBER_CELL}>Cost per unit</th>
                <ActionsHeading />
              </>
            }
          >
            {items.map((item) => (
              <tr key={item.id}>
                <td>
                  {item.name}
                  {item.notes ? <CellNote>{item.notes}</CellNote> : null}
                </td>
                <td className={NUMBER_CELL}>
                  {`${item.currentQuantity} ${item.unit}`}
                  {item.lowStock ? (
                    <>
                      {" "}
                      <ToneBadge tone="bad">Low stock</ToneBadge>
                    </>
                  ) : null}
                </td>
                <td className={NUMBER_CELL}>
                  {item.minimumQuantity > 0 ? `${item.minimumQuantity} ${item.unit}` : "—"}
                </td>
                <td className={NUMBER_CELL}>
                  {item.purchaseCostMinor === null ? "—" : formatInr(item.purchaseCostMinor)}
                </td>
                <td>
                  <div className="flex flex-wrap gap-2">
                    <Button variant="outline" size="sm" onClick={() => openAdjust(item)}>
                      Adjust stock
                    </Button>
                    {account.role === "admin" ? (
                      <DeleteConfirm
                        what={`item ${item.name} and its stock history`}
                        onConfirm={(reason) => remove(item, reason)}
                      />
                    ) : null}
                  </div>
                </td>
              </tr>
            ))}
          </OfficeTable>
        )}
      </Card>
    </Page>
  );
}

function AddItemForm(props: FormPanelProps<AddForm>) {
  const { form } = props;
  const field = (key: TextKeys<AddForm>) => textField(props, key);
  return (
    <PanelForm title="Add item" onSubmit={() => props.onSave(form)}>
      <FormRow>
        <FormField label="Item name">
          <Input maxLength={80} {...field("name")} />
        </FormField>
        <FormField label="Unit">
          <Input maxLength={20} placeholder="kg, litre, pcs" {...field("unit")} />
        </FormField>
      </FormRow>
      <FormRow>
        <FormField label="Warn me at or below">
          <Input inputMode="decimal" {...field("minimum")} />
        </FormField>
        <FormField label="Stock on hand now">
          <Input inputMode="decimal" {...field("opening")} />
        </FormField>
        <FormField label="Cost per unit (₹, optional)">
          <Input inputMode="decimal" {...field("cost")} />
        </FormField>
      </FormRow>
      <FormField label="Notes (optional)">
        <textarea maxLength={500} {...field("notes")} />
      </FormField>
      <FormButtons save="Save item" saving={props.saving} onCancel={props.onCancel} />
    </PanelForm>
  );
}
