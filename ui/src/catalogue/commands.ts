import { callCounter } from "../shell/counter-client";
import type { CatalogueSnapshot } from "../orders/catalogue-records";
import type { DiscountRule, RateCardChanges } from "./records";

export const counterSaveRateCard = (changes: RateCardChanges) =>
  callCounter<CatalogueSnapshot>("counter_save_rate_card", { changes });

export const counterListDiscounts = () => callCounter<DiscountRule[]>("counter_list_discounts");
export const counterSetDiscount = (
  customerId: string | null,
  percentBp: number,
  active: boolean,
  label: string,
) => callCounter<null>("counter_set_discount", { customerId, percentBp, active, label });
