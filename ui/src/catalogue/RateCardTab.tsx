import { Fragment, useCallback, useMemo, useRef, useState, type FormEvent } from "react";
import { Button } from "../primitives/button";
import { Input } from "../primitives/input";
import { cn } from "../primitives/cn";
import { useNotices } from "../shell/notices";
import { AddGarmentPanel } from "./AddGarmentPanel";
import { useCatalogue } from "../orders/catalogue";
import { counterSaveRateCard } from "./commands";
import { garmentPictureUrl } from "./garment-pictures";
import { PicturePicker } from "./PicturePicker";
import {
  calculateBatch,
  cellKey,
  draftFromCatalogue,
  isBlockedCell,
  nextNewRef,
  type DraftGarment,
  type DraftService,
  type RateCardDraft,
} from "./rate-card-draft";
import type { CatalogueSnapshot } from "../orders/catalogue-records";

// The Rate card tab of the Admin page: shown once a catalogue is loaded.
export function RateCardTab() {
  const { catalogue, setCatalogue } = useCatalogue();
  return catalogue ? <RateCardEditor catalogue={catalogue} onCatalogue={setCatalogue} /> : null;
}

const inputClass = "h-9 w-full min-w-0 px-2 text-sm";

// The whole price list as one grid; nothing reaches the core until "Save", which sends only the
// differences from the catalogue and shows the catalogue that comes back.
export function RateCardEditor(props: {
  catalogue: CatalogueSnapshot;
  onCatalogue: (catalogue: CatalogueSnapshot) => void;
}) {
  const { catalogue, onCatalogue } = props;
  const { showError, setNotice } = useNotices();
  const [draft, setDraft] = useState<RateCardDraft>(() => draftFromCatalogue(catalogue));
  const [draftOf, setDraftOf] = useState(catalogue);
  const [pictureRow, setPictureRow] = useState<string | null>(null);
  const [adding, setAdding] = useState(false);
  const [newService, setNewService] = useState("");
  const [saving, setSaving] = useState(false);
  const addButton = useRef<HTMLButtonElement>(null);

  // Every catalogue received (at first and after a save) rebuilds the draft.
  if (draftOf !== catalogue) {
    setDraftOf(catalogue);
    setDraft(draftFromCatalogue(catalogue));
    setPictureRow(null);
    setAdding(false);
  }

  const batch = useMemo(() => calculateBatch(catalogue, draft), [catalogue, draft]);

  const setGarment = (id: string, change: Partial<DraftGarment>) =>
    setDraft((d) => ({
      ...d,
      garments: d.garments.map((g) => (g.id === id ? { ...g, ...change } : g)),
    }));
  const setService = (id: string, change: Partial<DraftService>) =>
    setDraft((d) => ({
      ...d,
      services: d.services.map((s) => (s.id === id ? { ...s, ...change } : s)),
    }));
  const setPrice = (key: string, text: string) =>
    setDraft((d) => ({ ...d, prices: { ...d.prices, [key]: text } }));

  const closePanel = useCallback(() => {
    setAdding(false);
    addButton.current?.focus();
  }, []);

  const undo = () => {
    setDraft(draftFromCatalogue(catalogue));
    setPictureRow(null);
    setAdding(false);
  };

  const save = async () => {
    setSaving(true);
    try {
      onCatalogue(await counterSaveRateCard(batch.changes));
      setNotice("Rate card saved. New orders use it now.");
    } catch (failure) {
      showError(failure);
    } finally {
      setSaving(false);
    }
  };

  const addService = (event: FormEvent) => {
    event.preventDefault();
    const name = newService.trim();
    if (name === "") return;
    const service = { id: nextNewRef(), key: "", name, isNew: true, removed: false };
    setDraft((d) => ({ ...d, services: [...d.services, service] }));
    setNewService("");
  };

  const removedEarlier = [
    ...catalogue.garments.filter((g) => g.active !== 1).map((g) => g.nameEn),
    ...catalogue.services.filter((s) => s.active !== 1).map((s) => s.name),
  ];
  const columns = draft.services.length + 3;

  return (
    <div className="flex flex-col gap-3">
      <p className="rounded-md bg-accent/20 px-3 py-2 text-sm">
        The starting prices are estimates. Check every price before using the app with customers.
      </p>
      <p className="text-sm">
        Type a price to sell a garment for a service, or leave the box empty to not sell it. Change
        names and pictures here too. Nothing changes until you press <strong>Save</strong>.
      </p>
      <div>
        <Button ref={addButton} variant="outline" onClick={() => setAdding(true)}>
          Add garment
        </Button>
      </div>
      <div className="overflow-x-auto">
        <table className="w-full border-collapse text-sm">
          <thead>
            <tr>
              <th className="p-1 text-left" colSpan={2}>
                Garment
              </th>
              {draft.services.map((service) => (
                <th
                  key={service.id}
                  className={cn("min-w-28 p-1 align-top", service.removed && "opacity-50")}
                  data-removed={service.removed || undefined}
                >
                  <Input
                    className={inputClass}
                    maxLength={30}
                    aria-label={`Name of service ${service.name || "new"}`}
                    disabled={service.removed}
                    value={service.name}
                    onChange={(e) => setService(service.id, { name: e.target.value })}
                  />
                  <Button
                    variant="outline"
                    size="sm"
                    className="mt-1"
                    onClick={() => setService(service.id, { removed: !service.removed })}
                  >
                    {service.removed ? "Keep" : "Remove"}
                  </Button>
                </th>
              ))}
              <th className="p-1">
                <span className="sr-only">Remove</span>
              </th>
            </tr>
          </thead>
          <tbody>
            {draft.garments.map((garment) => {
              const label = garment.name || "new garment";
              return (
                <Fragment key={garment.id}>
                  <tr
                    className={cn("border-t border-border", garment.removed && "opacity-50")}
                    data-removed={garment.removed || undefined}
                  >
                    <td className="p-1">
                      <button
                        type="button"
                        aria-label={`Picture of ${label}`}
                        disabled={garment.removed}
                        className="flex h-12 w-12 items-center justify-center rounded-md border border-border bg-counter-surface text-lg font-semibold"
                        onClick={() =>
                          setPictureRow((open) => (open === garment.id ? null : garment.id))
                        }
                      >
                        {garment.picture ? (
                          <img
                            src={garmentPictureUrl(garment.picture)}
                            alt=""
                            className="h-11 w-11 object-contain"
                          />
                        ) : (
                          garment.name.trim().charAt(0).toUpperCase()
                        )}
                      </button>
                    </td>
                    <td className="min-w-40 p-1">
                      <Input
                        className={inputClass}
                        maxLength={40}
                        aria-label={`Name of garment ${garment.name || "new"}`}
                        disabled={garment.removed}
                        value={garment.name}
                        onChange={(e) => setGarment(garment.id, { name: e.target.value })}
                      />
                    </td>
                    {draft.services.map((service) => {
                      const blocked = isBlockedCell(garment, service);
                      const key = cellKey(garment.id, service.id);
                      return (
                        <td key={service.id} className="p-1">
                          <Input
                            className={inputClass}
                            inputMode="decimal"
                            aria-label={`${garment.name} ${service.name} price`}
                            placeholder={blocked ? "No" : "\u2014"}
                            title={blocked ? "Shoes are not ironed" : undefined}
                            disabled={blocked || garment.removed || service.removed}
                            value={blocked ? "" : (draft.prices[key] ?? "")}
                            onChange={(e) => setPrice(key, e.target.value)}
                          />
                        </td>
                      );
                    })}
                    <td className="p-1">
                      <Button
                        variant="outline"
                        size="sm"
                        onClick={() => {
                          setGarment(garment.id, { removed: !garment.removed });
                          setPictureRow(null);
                        }}
                      >
                        {garment.removed ? "Keep" : "Remove"}
                      </Button>
                    </td>
                  </tr>
                  {pictureRow === garment.id ? (
                    <tr>
                      <td colSpan={columns} className="p-2">
                        <PicturePicker
                          value={garment.picture}
                          onChange={(picture) => setGarment(garment.id, { picture })}
                        />
                        <Button
                          variant="outline"
                          size="sm"
                          className="mt-2"
                          onClick={() => setPictureRow(null)}
                        >
                          Done
                        </Button>
                      </td>
                    </tr>
                  ) : null}
                </Fragment>
              );
            })}
          </tbody>
        </table>
      </div>
      <form className="flex items-end gap-2" onSubmit={addService}>
        <label className="flex flex-col gap-1 text-sm font-semibold">
          New service
          <Input
            className={inputClass}
            maxLength={30}
            placeholder="For example, Steam press"
            value={newService}
            onChange={(e) => setNewService(e.target.value)}
          />
        </label>
        <Button type="submit" variant="outline" disabled={newService.trim() === ""}>
          Add service
        </Button>
      </form>
      {removedEarlier.length > 0 ? (
        <p className="text-sm text-muted-foreground">
          Removed earlier: {removedEarlier.join(", ")}. Add one again with the same name to bring it
          back with its prices.
        </p>
      ) : null}
      <div
        data-slot="rate-save-bar"
        className="sticky bottom-0 flex items-center justify-between gap-3 border-t border-border bg-counter-surface py-2"
      >
        {batch.problem ? (
          <p role="alert" className="text-sm text-destructive">
            {batch.problem}
          </p>
        ) : (
          <p className="text-sm">
            {batch.count === 0
              ? "No changes"
              : `${batch.count} ${batch.count === 1 ? "change" : "changes"} not saved`}
          </p>
        )}
        <div className="flex gap-2">
          <Button
            variant="outline"
            disabled={saving || (batch.count === 0 && !batch.problem)}
            onClick={undo}
          >
            Undo changes
          </Button>
          <Button
            disabled={saving || batch.count === 0 || batch.problem !== null}
            onClick={() => void save()}
          >
            {saving ? "Saving\u2026" : "Save"}
          </Button>
        </div>
      </div>
      <AddGarmentPanel
        open={adding}
        names={draft.garments.filter((g) => !g.removed).map((g) => g.name)}
        onAdd={(name, picture) => {
          const garment = {
            id: nextNewRef(),
            name,
            picture,
            pair: false,
            isNew: true,
            removed: false,
          };
          setDraft((d) => ({ ...d, garments: [...d.garments, garment] }));
          closePanel();
        }}
        onClose={closePanel}
      />
    </div>
  );
}
