// The garment tiles of the order screen, each with a chip per service that can be ordered; a
// chip adds one piece, its minus button takes one away.
import { useState } from "react";
import type { CatalogueGarment, CatalogueSnapshot } from "../orders/catalogue-records";
import { Button } from "../primitives/button";
import { Card } from "../primitives/card";
import { cn } from "../primitives/cn";
import {
  garmentPicturePath,
  nothingPriced,
  pickerSections,
  pickerTiles,
  rateLabel,
} from "./garment-picker-model";
import { draftLines, lineKey, type OrderDraft } from "./order-draft";
import { draftDotClasses } from "./DraftMarker";

export function GarmentPicker(props: {
  catalogue: CatalogueSnapshot;
  draft: OrderDraft;
  onAdd: (key: string) => void;
  onSetQuantity: (key: string, quantity: number) => void;
}) {
  const [sectionId, setSectionId] = useState<string | null>(null);
  const sections = pickerSections(props.catalogue);
  // A section that left the catalogue falls back to all of them.
  const section = sections.some((service) => service.id === sectionId) ? sectionId : null;
  const tiles = pickerTiles(props.catalogue, section);
  const lines = draftLines(props.draft);
  const sectionCount = (serviceId: string) =>
    lines
      .filter((line) => line.serviceId === serviceId)
      .reduce((sum, line) => sum + line.quantity, 0);

  return (
    <Card className="grid gap-4">
      {sections.length > 1 ? (
        <div role="group" aria-label="Section" className="flex flex-wrap items-center gap-2">
          <span className="font-semibold">Section</span>
          <Button
            variant={section === null ? "default" : "outline"}
            className="min-h-12"
            aria-pressed={section === null}
            onClick={() => setSectionId(null)}
          >
            All
          </Button>
          {sections.map((service) => {
            const count = sectionCount(service.id);
            return (
              <Button
                key={service.id}
                variant={section === service.id ? "default" : "outline"}
                className="min-h-12"
                aria-pressed={section === service.id}
                onClick={() => setSectionId(service.id)}
              >
                {service.name}
                {count > 0 ? <span className={draftDotClasses}>{count}</span> : null}
              </Button>
            );
          })}
        </div>
      ) : null}
      {nothingPriced(props.catalogue) ? (
        <p>No prices are set yet. Ask the owner to set the rate card.</p>
      ) : null}
      <ul className="grid list-none gap-3 p-0 [grid-template-columns:repeat(auto-fill,minmax(156px,1fr))]">
        {tiles.map((tile) => (
          <li
            key={tile.garment.id}
            aria-label={tile.garment.nameEn}
            className={cn(
              "grid content-start gap-2 rounded-xl border border-counter-card-line p-3",
              tile.unpriced && "opacity-50",
            )}
          >
            <GarmentPicture garment={tile.garment} />
            <div>
              <div className="font-semibold">{tile.garment.nameEn}</div>
              <div lang="mr" className="text-counter-quiet-ink">
                {tile.garment.nameMr}
              </div>
            </div>
            {tile.unpriced ? <p className="text-counter-quiet-ink">No price set</p> : null}
            {tile.chips.map(({ service, rate }) => {
              const key = lineKey(tile.garment.id, service.id);
              const quantity = props.draft.quantities[key] ?? 0;
              return (
                <div key={service.id} className="flex gap-1">
                  <Button
                    variant={quantity > 0 ? "secondary" : "outline"}
                    className="min-h-12 flex-1 justify-between whitespace-normal"
                    aria-label={`Add ${tile.garment.nameEn} ${service.name}`}
                    onClick={() => props.onAdd(key)}
                  >
                    <span>{service.name}</span>
                    <span>
                      {rateLabel(rate.priceMinor ?? 0, tile.garment.billingUnit)}
                      {quantity > 0 ? ` ×${quantity}` : ""}
                    </span>
                  </Button>
                  {quantity > 0 ? (
                    <Button
                      variant="outline"
                      className="min-h-12"
                      aria-label={`Remove one ${tile.garment.nameEn} ${service.name}`}
                      onClick={() => props.onSetQuantity(key, quantity - 1)}
                    >
                      −
                    </Button>
                  ) : null}
                </div>
              );
            })}
          </li>
        ))}
      </ul>
    </Card>
  );
}

// The garment's picture, or the first letter of its name when the picture cannot be loaded.
export function GarmentPicture(props: { garment: CatalogueGarment }) {
  const path = garmentPicturePath(props.garment);
  const [failed, setFailed] = useState<string | null>(null);
  if (failed === path) {
    return (
      <div
        aria-hidden="true"
        className="flex h-20 items-center justify-center text-3xl font-bold text-counter-quiet-ink"
      >
        {props.garment.nameEn.trim().charAt(0).toUpperCase()}
      </div>
    );
  }
  return (
    <img src={path} alt="" className="h-20 w-full object-contain" onError={() => setFailed(path)} />
  );
}
