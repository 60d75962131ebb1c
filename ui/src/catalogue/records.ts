// The rate-card changes and discount records as the core takes and sends them.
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
