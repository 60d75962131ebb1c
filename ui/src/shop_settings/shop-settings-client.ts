// The screen's own check of a draft before it is sent, and whether the draft differs from what
// was saved. The core checks again with its own rules; these only spare a round trip.
import type { ShopSettings } from "./records";

export const SHOP_SETTINGS_LIMITS = {
  shopName: 60,
  shopAddress: 120,
  shopPhone: 20,
  receiptFooter: 600,
  receiptMessage: 120,
  tagLine: 40,
  minTagLengthMm: 30,
  maxTagLengthMm: 200,
} as const;

type TextKey =
  "shopName" | "shopAddress" | "shopPhone" | "receiptFooter" | "receiptMessage" | "tagLine";

const LABELLED_TEXTS: ReadonlyArray<[TextKey, string]> = [
  ["shopName", "Shop name"],
  ["shopAddress", "Address"],
  ["shopPhone", "Phone"],
  ["receiptFooter", "Bill footer / terms"],
  ["receiptMessage", "Message line"],
  ["tagLine", "Tag line"],
];

function hasControlCharacter(text: string): boolean {
  for (let i = 0; i < text.length; i += 1) {
    const unit = text.charCodeAt(i);
    if (unit < 32 || (unit >= 127 && unit <= 159)) return true;
  }
  return false;
}

// The first problem of the draft, or null when it may be sent.
export function checkShopSettingsDraft(draft: ShopSettings): string | null {
  if (draft.shopName.trim() === "") return "Enter the shop name.";
  for (const [key, label] of LABELLED_TEXTS) {
    const value = draft[key].trim();
    const tested = key === "receiptFooter" ? value.replaceAll("\n", "") : value;
    if (hasControlCharacter(tested)) return `${label} cannot contain control characters.`;
    const limit = SHOP_SETTINGS_LIMITS[key];
    if ([...value].length > limit) return `${label} must be ${limit} characters or fewer.`;
  }
  const length = draft.tagLengthMm;
  if (
    !Number.isFinite(length) ||
    length < SHOP_SETTINGS_LIMITS.minTagLengthMm ||
    length > SHOP_SETTINGS_LIMITS.maxTagLengthMm
  ) {
    return "Tag cut length must be between 30 and 200 mm.";
  }
  if (Math.abs(length * 10 - Math.round(length * 10)) > 0.001) {
    return "Tag cut length can have at most one decimal place.";
  }
  return null;
}

const COMPARED: ReadonlyArray<keyof ShopSettings> = [
  "shopName",
  "shopAddress",
  "shopPhone",
  "receiptFooter",
  "receiptMessage",
  "printShopNameOnBill",
  "printShopAddress",
  "printShopPhone",
  "printCustomerPhone",
  "printReceivedAt",
  "printReadyBy",
  "printShopNameOnTags",
  "tagLine",
  "tagLengthMm",
];

// Strict equality field by field; an emptied tag length (NaN) always counts as a change.
export function sameShopSettings(a: ShopSettings, b: ShopSettings): boolean {
  return COMPARED.every((key) => a[key] === b[key]);
}

// What is sent: the six texts trimmed, everything else as drafted.
export function settingsToSave(draft: ShopSettings): ShopSettings {
  return {
    ...draft,
    shopName: draft.shopName.trim(),
    shopAddress: draft.shopAddress.trim(),
    shopPhone: draft.shopPhone.trim(),
    receiptFooter: draft.receiptFooter.trim(),
    receiptMessage: draft.receiptMessage.trim(),
    tagLine: draft.tagLine.trim(),
  };
}
