// The catalogue and discount records as the core sends them. Row objects keep the core's flags
// as the numbers 0 and 1; test them for 1.
export interface CatalogueGarment {
  id: string;
  key: string;
  nameEn: string;
  nameMr: string;
  category: string;
  imageKey: string;
  billingUnit: string;
  active: number;
}

export interface CatalogueService {
  id: string;
  key: string;
  name: string;
  active: number;
}

export interface CatalogueRate {
  garmentId: string;
  serviceId: string;
  priceMinor: number | null;
  configured: number;
  available: number;
  version: number;
}

export interface CatalogueSnapshot {
  garments: CatalogueGarment[];
  services: CatalogueService[];
  rates: CatalogueRate[];
}

export interface RateCardRowEdit {
  id: string;
  name?: string;
  picture?: string;
  removed?: boolean;
}

export interface RateCardNewRow {
  ref: string;
  name: string;
  picture?: string;
}

export interface RateCardPrice {
  garmentId: string;
  serviceId: string;
  priceMinor: number | null;
}

export interface RateCardChanges {
  garments: RateCardRowEdit[];
  services: RateCardRowEdit[];
  newGarments: RateCardNewRow[];
  newServices: RateCardNewRow[];
  prices: RateCardPrice[];
}

export interface DiscountRule {
  id: string;
  scope: "all" | "customer";
  customerId: string | null;
  customerName: string | null;
  customerPhone: string | null;
  percentBp: number;
  label: string;
  active: boolean;
}
