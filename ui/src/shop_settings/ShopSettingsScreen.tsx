// The administrator's shop and print settings: the bill header, its optional lines, the footer
// and the garment tag, with a live mock of a bill and of one tag built from the draft.
import { useEffect, useState, type FormEvent, type ReactNode } from "react";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { useNotices } from "../shell/notices";
import { FormField } from "../shell/widgets/FormField";
import { PageHeader } from "../shell/widgets/PageHeader";
import { counterGetShopSettings, counterSaveShopSettings } from "./commands";
import { PrintOptionCheckbox } from "./PrintOptionCheckbox";
import type { ShopSettings } from "./records";
import {
  SHOP_SETTINGS_LIMITS as LIMITS,
  checkShopSettingsDraft,
  sameShopSettings,
  settingsToSave,
} from "./shop-settings-client";
import { ShopSettingsPreview } from "./ShopSettingsPreview";

const TITLE = "Shop settings";

export function ShopSettingsScreen() {
  const { showError, setError, setNotice } = useNotices();
  const [saved, setSaved] = useState<ShopSettings | null>(null);
  const [draft, setDraft] = useState<ShopSettings | null>(null);
  const [saving, setSaving] = useState(false);

  useEffect(() => {
    let shown = true;
    counterGetShopSettings()
      .then((settings) => {
        if (!shown) return;
        setSaved(settings);
        setDraft(settings);
      })
      .catch((failure: unknown) => {
        if (shown) showError(failure);
      });
    return () => {
      shown = false;
    };
  }, [showError]);

  if (!saved || !draft) return <PageHeader title={TITLE} />;

  const change = <K extends keyof ShopSettings>(key: K, value: ShopSettings[K]) =>
    setDraft((current) => (current ? { ...current, [key]: value } : current));
  const text = (key: "shopName" | "shopAddress" | "shopPhone" | "receiptMessage" | "tagLine") => ({
    value: draft[key],
    maxLength: LIMITS[key],
    onChange: (event: { target: { value: string } }) => change(key, event.target.value),
  });
  const unchanged = sameShopSettings(draft, saved);

  const save = async (event: FormEvent) => {
    event.preventDefault();
    const problem = checkShopSettingsDraft(draft);
    if (problem) {
      setError(problem);
      return;
    }
    setSaving(true);
    try {
      const stored = await counterSaveShopSettings(settingsToSave(draft));
      setSaved(stored);
      setDraft(stored);
      setNotice("Shop and print settings saved. New orders use them.");
    } catch (failure) {
      showError(failure);
    } finally {
      setSaving(false);
    }
  };

  return (
    <>
      <PageHeader
        title={TITLE}
        subtitle="Set the centered bill header, message and terms, and TSC strip pitch."
      />
      <div className="grid items-start gap-6 lg:grid-cols-[minmax(0,1fr)_minmax(0,24rem)]">
        <form noValidate className="grid gap-4" onSubmit={(event) => void save(event)}>
          <FormField label="Shop name">
            <Input {...text("shopName")} />
          </FormField>
          <FormField label="Address" hint="Optional. Printed under the shop name.">
            <Input {...text("shopAddress")} />
          </FormField>
          <FormField label="Phone" hint="Optional. Any format, up to 20 characters.">
            <Input {...text("shopPhone")} />
          </FormField>
          <FormField
            label="Message line"
            hint="Optional. Centered below the laundry name and contact details."
          >
            <Input {...text("receiptMessage")} />
          </FormField>
          <FormField
            label="Bill footer / terms"
            hint="Optional. Printed at the end of the bill; you can use multiple lines. Blank prints a plain thank-you."
          >
            <textarea
              rows={4}
              maxLength={LIMITS.receiptFooter}
              value={draft.receiptFooter}
              onChange={(event) => change("receiptFooter", event.target.value)}
            />
          </FormField>
          <OptionGroup title="Bill content">
            <PrintOptionCheckbox
              label="Print laundry name"
              checked={draft.printShopNameOnBill}
              onChange={(on) => change("printShopNameOnBill", on)}
            />
            <PrintOptionCheckbox
              label="Print shop address"
              checked={draft.printShopAddress}
              onChange={(on) => change("printShopAddress", on)}
            />
            <PrintOptionCheckbox
              label="Print shop phone"
              checked={draft.printShopPhone}
              onChange={(on) => change("printShopPhone", on)}
            />
            <PrintOptionCheckbox
              label="Print customer phone"
              checked={draft.printCustomerPhone}
              onChange={(on) => change("printCustomerPhone", on)}
            />
            <PrintOptionCheckbox
              label="Print received date and time"
              checked={draft.printReceivedAt}
              onChange={(on) => change("printReceivedAt", on)}
            />
            <PrintOptionCheckbox
              label="Print ready-by time"
              checked={draft.printReadyBy}
              onChange={(on) => change("printReadyBy", on)}
            />
            <p className="text-sm text-muted-foreground">
              Order number, customer name, garment details, prices and payment totals always stay on
              the bill.
            </p>
          </OptionGroup>
          <OptionGroup title="TSC tag content">
            <PrintOptionCheckbox
              label="Print laundry name on tags"
              checked={draft.printShopNameOnTags}
              onChange={(on) => change("printShopNameOnTags", on)}
            />
            <FormField label="Optional tag line" hint="Up to 40 characters. Printed on every tag.">
              <Input {...text("tagLine")} />
            </FormField>
            <FormField
              label="Tag cut length (mm)"
              hint="Pitch between tags on the 50 mm continuous strip. The batch adds one 10 mm trailing feed after Piece 1, which exits last."
            >
              <Input
                type="number"
                min={LIMITS.minTagLengthMm}
                max={LIMITS.maxTagLengthMm}
                step={0.1}
                value={Number.isNaN(draft.tagLengthMm) ? "" : draft.tagLengthMm}
                onChange={(event) =>
                  change(
                    "tagLengthMm",
                    event.target.value === "" ? Number.NaN : Number(event.target.value),
                  )
                }
              />
            </FormField>
            <p className="text-sm text-muted-foreground">
              Customer name and phone, bill number, garment, service, piece count and internal piece
              ID always print on the tag. No barcode or QR code is printed.
            </p>
          </OptionGroup>
          <p className="text-sm text-muted-foreground">
            Print settings are saved with new jobs; existing orders keep their original print
            content and reprint layout.
          </p>
          <div className="flex gap-3">
            <Button type="submit" disabled={saving || unchanged}>
              {saving ? "Saving..." : "Save settings"}
            </Button>
            <Button
              type="button"
              variant="outline"
              disabled={saving || unchanged}
              onClick={() => setDraft(saved)}
            >
              Discard changes
            </Button>
          </div>
        </form>
        <ShopSettingsPreview draft={draft} />
      </div>
    </>
  );
}

function OptionGroup(props: { title: string; children: ReactNode }) {
  return (
    <fieldset className="grid gap-2 rounded-lg border border-border p-4">
      <legend className="px-1 text-sm font-semibold">{props.title}</legend>
      {props.children}
    </fieldset>
  );
}
