import { callCounter } from "../shell/counter-client";
import type { ShopSettings } from "./records";

export const counterGetShopSettings = () => callCounter<ShopSettings>("counter_get_shop_settings");
export const counterSaveShopSettings = (settings: ShopSettings) =>
  callCounter<ShopSettings>("counter_save_shop_settings", { settings });
