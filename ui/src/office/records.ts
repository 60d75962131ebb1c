// The back office's records as the core sends and takes them. Optional input fields left
// undefined are left out of the sent JSON, which the core reads as "no value".
export type CustomerType = "regular" | "student" | "hostel" | "other";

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

// What the customer's detail shows of each recent order.
export interface CustomerOrder {
  id: string;
  orderNumber: string;
  status: string;
  receivedAt: string;
  totalMinor: number;
  balanceMinor: number;
}

export interface CustomerDetail {
  customer: CustomerRecord;
  recentOrders: CustomerOrder[];
}

export interface CustomerFields {
  name: string;
  phone: string;
  alternatePhone?: string;
  address?: string;
  customerType?: string;
  notes?: string;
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

export interface ExpenseFilter {
  from?: string;
  to?: string;
  category?: string;
  limit?: number;
}

export interface ExpenseInput {
  expenseDate: string;
  category: string;
  description?: string;
  amountMinor: number;
  paymentMethod: string;
  notes?: string;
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

export interface InventoryItemInput {
  name: string;
  unit: string;
  minimumQuantity: number;
  openingQuantity?: number;
  purchaseCostMinor?: number;
  notes?: string;
}

export type StockTransactionType = "stock_in" | "stock_out" | "adjustment";

export interface StockAdjustment {
  itemId: string;
  transactionType: StockTransactionType;
  changeQuantity: number;
  reason: string;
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

export interface MachineInput {
  name: string;
  machineType: string;
  capacity?: string;
  purchaseDate?: string;
  lastMaintenanceDate?: string;
  nextMaintenanceDate?: string;
  notes?: string;
}
