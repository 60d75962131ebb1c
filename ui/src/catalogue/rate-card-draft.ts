// The editable copy of the catalogue behind the rate-card grid, and the batch of differences that
// "Save" sends. Pure, so that what is sent can be tested without a screen.
import { parseRupees } from "../shell/format/money";
import { isGarmentPicture } from "./garment-pictures";
import type { CatalogueSnapshot } from "../orders/catalogue-records";
import type { RateCardChanges, RateCardRowEdit } from "./records";

export interface DraftGarment {
  id: string; // the garment's id, or "new:N" for a garment added here
  name: string;
  picture: string | null;
  pair: boolean;
  isNew: boolean;
  removed: boolean;
}

export interface DraftService {
  id: string;
  key: string; // "" for a service added here
  name: string;
  isNew: boolean;
  removed: boolean;
}

export interface RateCardDraft {
  garments: DraftGarment[];
  services: DraftService[];
  prices: Record<string, string>; // "{garmentId}|{serviceId}" -> the text as typed
}

export interface RateCardBatch {
  changes: RateCardChanges;
  count: number;
  problem: string | null;
}

export const cellKey = (garmentId: string, serviceId: string) => `${garmentId}|${serviceId}`;

export const collapse = (text: string) => text.split(/\s+/).filter(Boolean).join(" ");

// Pair-billed garments (shoes) are not ironed; the screen keeps these cells empty and unsent.
export const isBlockedCell = (garment: DraftGarment, service: DraftService) =>
  garment.pair && (service.key === "iron" || service.key === "wash_iron");

// References of new rows count up from 1 for as long as the interface is loaded.
let lastRef = 0;
export const nextNewRef = () => `new:${++lastRef}`;

export function soldPrice(
  catalogue: CatalogueSnapshot,
  garmentId: string,
  serviceId: string,
): number | null {
  const rate = catalogue.rates.find((r) => r.garmentId === garmentId && r.serviceId === serviceId);
  return rate && rate.configured === 1 && rate.available === 1 && rate.priceMinor !== null
    ? rate.priceMinor
    : null;
}

export function priceText(paise: number): string {
  return paise % 100 === 0
    ? String(paise / 100)
    : `${Math.floor(paise / 100)}.${String(paise % 100).padStart(2, "0")}`;
}

export const cataloguePicture = (imageKey: string) =>
  isGarmentPicture(imageKey) ? imageKey : null;

export function draftFromCatalogue(catalogue: CatalogueSnapshot): RateCardDraft {
  const garments = catalogue.garments
    .filter((g) => g.active === 1)
    .map((g) => ({
      id: g.id,
      name: g.nameEn,
      picture: cataloguePicture(g.imageKey),
      pair: g.billingUnit === "pair",
      isNew: false,
      removed: false,
    }));
  const services = catalogue.services
    .filter((s) => s.active === 1)
    .map((s) => ({ id: s.id, key: s.key, name: s.name, isNew: false, removed: false }));
  const prices: Record<string, string> = {};
  for (const rate of catalogue.rates) {
    const sold = soldPrice(catalogue, rate.garmentId, rate.serviceId);
    if (sold !== null) prices[cellKey(rate.garmentId, rate.serviceId)] = priceText(sold);
  }
  return { garments, services, prices };
}

function nameProblem(rows: { name: string; removed: boolean }[], word: string): string | null {
  const kept = rows.filter((row) => !row.removed);
  if (kept.length === 0) return `Keep at least one ${word}.`;
  const names = kept.map((row) => collapse(row.name));
  if (names.some((name) => name === "")) return `Give every ${word} a name.`;
  const seen = new Set<string>();
  for (const name of names) {
    const folded = name.toLowerCase();
    if (seen.has(folded)) return `Two ${word}s are called ${name}.`;
    seen.add(folded);
  }
  return null;
}

export function calculateBatch(catalogue: CatalogueSnapshot, draft: RateCardDraft): RateCardBatch {
  const garmentEdits: RateCardRowEdit[] = [];
  for (const garment of draft.garments) {
    if (garment.isNew) continue;
    if (garment.removed) {
      garmentEdits.push({ id: garment.id, removed: true });
      continue;
    }
    const stored = catalogue.garments.find((g) => g.id === garment.id);
    const edit: RateCardRowEdit = { id: garment.id };
    const name = collapse(garment.name);
    if (name !== stored?.nameEn) edit.name = name;
    const storedPicture = stored ? cataloguePicture(stored.imageKey) : null;
    if (garment.picture !== storedPicture) edit.picture = garment.picture ?? "";
    if (Object.keys(edit).length > 1) garmentEdits.push(edit);
  }
  const serviceEdits: RateCardRowEdit[] = [];
  for (const service of draft.services) {
    if (service.isNew) continue;
    if (service.removed) {
      serviceEdits.push({ id: service.id, removed: true });
      continue;
    }
    const stored = catalogue.services.find((s) => s.id === service.id);
    const name = collapse(service.name);
    if (name !== stored?.name) serviceEdits.push({ id: service.id, name });
  }
  const newGarments = draft.garments
    .filter((g) => g.isNew && !g.removed)
    .map((g) => ({
      ref: g.id,
      name: collapse(g.name),
      ...(g.picture !== null ? { picture: g.picture } : {}),
    }));
  const newServices = draft.services
    .filter((s) => s.isNew && !s.removed)
    .map((s) => ({ ref: s.id, name: collapse(s.name) }));

  let problem = nameProblem(draft.garments, "garment") ?? nameProblem(draft.services, "service");
  const prices: RateCardChanges["prices"] = [];
  for (const garment of draft.garments.filter((g) => !g.removed)) {
    for (const service of draft.services.filter((s) => !s.removed)) {
      if (isBlockedCell(garment, service)) continue;
      const text = (draft.prices[cellKey(garment.id, service.id)] ?? "").trim();
      let price: number | null = null;
      if (text !== "") {
        price = parseRupees(text);
        if (price === null) {
          problem ??= `Check the price of ${collapse(garment.name)} for ${collapse(service.name)}: type it like 150 or 12.50.`;
          continue;
        }
      }
      const old =
        garment.isNew || service.isNew ? null : soldPrice(catalogue, garment.id, service.id);
      if (price !== old)
        prices.push({ garmentId: garment.id, serviceId: service.id, priceMinor: price });
    }
  }
  const changes = {
    garments: garmentEdits,
    services: serviceEdits,
    newGarments,
    newServices,
    prices,
  };
  const count =
    garmentEdits.length +
    serviceEdits.length +
    newGarments.length +
    newServices.length +
    prices.length;
  return { changes, count, problem };
}
