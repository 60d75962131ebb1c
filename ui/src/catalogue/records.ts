export type CatalogueSnapshot = Record<string, unknown>;
export type RateCardChanges = Record<string, unknown>;
export type DiscountRule = Record<string, unknown>;
