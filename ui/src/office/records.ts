// The back office's records as the core sends and takes them. Optional input fields left
// undefined are left out of the sent JSON, which the core reads as "no value".
import type { CustomerRecord } from "../shell/wire-records";
export type {
  CustomerRecord,
  ExpenseList,
  ExpenseRecord,
  InventoryItemRecord,
  MachineRecord,
} from "../shell/wire-records";

export type CustomerType = "regular" | "student" | "hostel" | "other";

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

export interface MachineInput {
  name: string;
  machineType: string;
  capacity?: string;
  purchaseDate?: string;
  lastMaintenanceDate?: string;
  nextMaintenanceDate?: string;
  notes?: string;
}
