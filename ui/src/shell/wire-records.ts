// Made by the core's tool wire-types from the tables that read and write these records: do
// not edit. After changing a table, run `build/wire-types --write ui/src/shell/wire-records.ts`.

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
  tagLengthMm: number;
}

export interface QuoteLine {
  garmentId: string;
  serviceId: string;
  garment: string;
  service: string;
  serviceKey: string;
  quantity: number;
  unitPriceMinor: number;
  listPriceMinor: number;
  lineTotalMinor: number;
  rateVersion: number;
}

export interface Quote {
  lines: QuoteLine[];
  subtotalMinor: number;
  discountPercentBp: number;
  discountMinor: number;
  manualDiscountMinor: number;
  totalMinor: number;
  pieceCount: number;
  promisedAt: string;
  catalogueVersion: string;
}

export interface ProfilesInput {
  billPrinterId: string;
  tagPrinterId: string;
}

export interface PrinterInfo {
  id: string;
  name: string;
  isDefault: boolean;
  isAvailable: boolean;
}

export interface LayoutRule {
  x1Pt: number;
  x2Pt: number;
  yPt: number;
}

export interface LayoutText {
  text: string;
  sizePt: number;
  bold: boolean;
  xPt: number;
  yPt: number;
}

export interface LayoutPage {
  rules: LayoutRule[];
  lines: LayoutText[];
}

export interface PrintLayout {
  widthPt: number;
  heightPt: number;
  pages: LayoutPage[];
}

export interface BackupStatus {
  folder: string;
  mirrorDir: string | null;
  mirrorStatus: string | null;
  lastBackupAt: string | null;
}

export interface CustomerRecord {
  id: string;
  customerCode: string;
  name: string;
  phone: string;
  alternatePhone: string | null;
  address: string | null;
  customerType: string;
  notes: string | null;
  createdAt: string;
  orderCount: number;
  billedMinor: number;
  lastOrderAt: string | null;
  hasDiscountRule: boolean;
}

export interface ExpenseRecord {
  id: string;
  expenseDate: string;
  category: string;
  description: string | null;
  amountMinor: number;
  paymentMethod: string;
  notes: string | null;
  createdBy: string;
  createdByName: string | null;
  createdAt: string;
}

export interface ExpenseList {
  items: ExpenseRecord[];
  totalMinor: number;
  matching: number;
  categories: string[];
}

export interface InventoryItemRecord {
  id: string;
  name: string;
  unit: string;
  currentQuantity: number;
  minimumQuantity: number;
  purchaseCostMinor: number | null;
  notes: string | null;
  updatedAt: string;
  lowStock: boolean;
}

export interface MachineRecord {
  id: string;
  name: string;
  machineType: string;
  capacity: string | null;
  purchaseDate: string | null;
  lastMaintenanceDate: string | null;
  nextMaintenanceDate: string | null;
  notes: string | null;
  maintenanceDue: boolean;
}
