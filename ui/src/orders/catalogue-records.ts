// The catalogue as the core sends it, which orders are taken and priced from. Row objects keep
// the core's flags as the numbers 0 and 1; test them for 1.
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
