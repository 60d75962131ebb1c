import { describe, expect, it } from "vitest";
import type { ShopSettings } from "./records";
import { checkShopSettingsDraft, sameShopSettings, settingsToSave } from "./shop-settings-client";

const saved: ShopSettings = {
  shopName: "Tavoline",
  shopAddress: "",
  shopPhone: "",
  receiptFooter: "Thank you for choosing us.",
  receiptMessage: "",
  orderPrefix: "LA",
  printShopNameOnBill: true,
  printShopAddress: true,
  printShopPhone: true,
  printCustomerPhone: true,
  printReceivedAt: true,
  printReadyBy: true,
  printShopNameOnTags: false,
  tagLine: "",
  tagLengthMm: 30,
};

describe("the draft check", () => {
  it.each<[Partial<ShopSettings>, string | null]>([
    [{}, null],
    [{ shopName: "   ", tagLengthMm: Number.NaN }, "Enter the shop name."],
    [{ shopName: "Tavo\u0007line" }, "Shop name cannot contain control characters."],
    [{ shopAddress: "x".repeat(121) }, "Address must be 120 characters or fewer."],
    [{ receiptFooter: "Thanks\nvisit again" }, null],
    [
      { receiptFooter: "Thanks\r\nvisit again" },
      "Bill footer / terms cannot contain control characters.",
    ],
    [{ tagLine: "अ".repeat(40) }, null],
    [{ tagLine: "अ".repeat(41) }, "Tag line must be 40 characters or fewer."],
    [{ tagLengthMm: Number.NaN }, "Tag cut length must be between 30 and 200 mm."],
    [{ tagLengthMm: 200.1 }, "Tag cut length must be between 30 and 200 mm."],
    [{ tagLengthMm: 52.55 }, "Tag cut length can have at most one decimal place."],
    [{ tagLengthMm: 52.5 }, null],
  ])("%j gives %s", (change, message) => {
    expect(checkShopSettingsDraft({ ...saved, ...change })).toBe(message);
  });
});

describe("the comparison", () => {
  it("ignores the prefix and counts an emptied tag length as a change", () => {
    expect(sameShopSettings(saved, { ...saved, orderPrefix: "AB" })).toBe(true);
    expect(sameShopSettings(saved, { ...saved, printReadyBy: false })).toBe(false);
    const empty = { ...saved, tagLengthMm: Number.NaN };
    expect(sameShopSettings(empty, empty)).toBe(false);
  });

  it("trims the texts it sends", () => {
    expect(settingsToSave({ ...saved, shopName: " A ", receiptFooter: "\n x \n" })).toMatchObject({
      shopName: "A",
      receiptFooter: "x",
    });
  });
});
