// The shop settings as the core reads and saves them. The prefix is carried but never shown.
export interface ShopSettings {
  shopName: string;
  shopAddress: string;
  shopPhone: string;
  receiptFooter: string;
  receiptMessage: string;
  orderPrefix: string;
  printShopNameOnBill: boolean;
  printShopAddress: boolean;
  printShopPhone: boolean;
  printCustomerPhone: boolean;
  printReceivedAt: boolean;
  printReadyBy: boolean;
  printShopNameOnTags: boolean;
  tagLine: string;
  // Millimetres; NaN while the field is empty.
  tagLengthMm: number;
}
