// Which garment and service pairs the order screen offers, and how its tiles and sections are
// drawn from the catalogue. The core checks every pair again when it quotes.
import type {
  CatalogueGarment,
  CatalogueRate,
  CatalogueService,
  CatalogueSnapshot,
} from "../orders/catalogue-records";

// Garments billed by the pair are not ironed on their own.
const PER_PIECE_SERVICES = ["iron", "wash_iron"];

export function isOrderable(
  garment: CatalogueGarment,
  service: CatalogueService,
  rate: CatalogueRate | undefined,
): boolean {
  if (!rate || !rate.available || !rate.configured) return false;
  return !(garment.billingUnit === "pair" && PER_PIECE_SERVICES.includes(service.key));
}

export interface PickerChip {
  service: CatalogueService;
  rate: CatalogueRate;
}

export interface PickerTile {
  garment: CatalogueGarment;
  chips: PickerChip[];
  // Shown under "All" although nothing of it can be ordered.
  unpriced: boolean;
}

function rateOf(catalogue: CatalogueSnapshot, garmentId: string, serviceId: string) {
  return catalogue.rates.find(
    (rate) => rate.garmentId === garmentId && rate.serviceId === serviceId,
  );
}

// Every active garment with the orderable chips of its active services, in catalogue order.
function allTiles(catalogue: CatalogueSnapshot): PickerTile[] {
  const services = catalogue.services.filter((service) => service.active);
  return catalogue.garments
    .filter((garment) => garment.active)
    .map((garment) => {
      const chips: PickerChip[] = [];
      for (const service of services) {
        const rate = rateOf(catalogue, garment.id, service.id);
        if (rate && isOrderable(garment, service, rate)) chips.push({ service, rate });
      }
      return { garment, chips, unpriced: chips.length === 0 };
    });
}

// The active services that some active garment can be ordered with.
export function pickerSections(catalogue: CatalogueSnapshot): CatalogueService[] {
  const tiles = allTiles(catalogue);
  return catalogue.services.filter(
    (service) =>
      service.active && tiles.some((tile) => tile.chips.some((chip) => chip.service === service)),
  );
}

// The tiles of one section (null: all sections). Under a section a garment without its chip is
// left out; under all of them it stays, greyed.
export function pickerTiles(catalogue: CatalogueSnapshot, sectionId: string | null): PickerTile[] {
  const tiles = allTiles(catalogue);
  if (sectionId === null) return tiles;
  return tiles
    .map((tile) => ({
      ...tile,
      chips: tile.chips.filter((chip) => chip.service.id === sectionId),
    }))
    .filter((tile) => tile.chips.length > 0);
}

export const nothingPriced = (catalogue: CatalogueSnapshot) =>
  allTiles(catalogue).every((tile) => tile.unpriced);

export const garmentPicturePath = (garment: CatalogueGarment) =>
  `/garments/${garment.imageKey || garment.key}-transparent.png`;

// "₹40", "₹12.50", "₹80/pair".
export function rateLabel(priceMinor: number, billingUnit: string): string {
  const rupees = Math.floor(priceMinor / 100);
  const paise = priceMinor % 100;
  const amount = paise === 0 ? `${rupees}` : `${rupees}.${String(paise).padStart(2, "0")}`;
  return `₹${amount}${billingUnit === "pair" ? "/pair" : ""}`;
}
