// The back-office screens' one way to the core (customers, expenses, inventory, machines) and the
// date, text and number readings they share. Every rule is the core's; what is read here only
// spares a round trip or keeps an empty optional field out of what is sent.
import { callCounter } from "../shell/counter-client";
import { formatShopDate, parseStoredTime, toShopDate } from "../shell/format/shop-time";
import type {
  CustomerDetail,
  CustomerFields,
  CustomerRecord,
  ExpenseFilter,
  ExpenseInput,
  ExpenseList,
  ExpenseRecord,
  InventoryItemInput,
  InventoryItemRecord,
  MachineInput,
  MachineRecord,
  StockAdjustment,
} from "./records";

export { SHOP_OFFSET_MINUTES } from "../shell/format/shop-time";

// The guarded call: outside the desktop program's window (or counter-bridge) it fails at once.
// Arguments left undefined never reach the core.
export const callOfficeCommand = <T>(command: string, args: Record<string, unknown> = {}) =>
  callCounter<T>(command, args);

export const listCustomers = (search = "", offset = 0, limit = 50) =>
  callOfficeCommand<CustomerRecord[]>("counter_list_customers", { search, offset, limit });
export const getCustomer = (customerId: string) =>
  callOfficeCommand<CustomerDetail | null>("counter_get_customer", { customerId });
export const createCustomer = (input: CustomerFields) =>
  callOfficeCommand<CustomerRecord>("counter_create_customer", { input });
export const updateCustomer = (customerId: string, input: CustomerFields) =>
  callOfficeCommand<CustomerRecord>("counter_update_customer", { customerId, input });
export const deleteCustomer = (customerId: string, reason: string) =>
  callOfficeCommand<null>("counter_delete_customer", { customerId, reason });

export const listExpenses = (filter: ExpenseFilter = {}) =>
  callOfficeCommand<ExpenseList>("counter_list_expenses", { filter });
export const createExpense = (input: ExpenseInput) =>
  callOfficeCommand<ExpenseRecord>("counter_create_expense", { input });
export const deleteExpense = (expenseId: string, reason: string) =>
  callOfficeCommand<null>("counter_delete_expense", { expenseId, reason });

export const listInventory = () =>
  callOfficeCommand<InventoryItemRecord[]>("counter_list_inventory");
export const createInventoryItem = (input: InventoryItemInput) =>
  callOfficeCommand<InventoryItemRecord>("counter_create_inventory_item", { input });
export const adjustInventory = (input: StockAdjustment) =>
  callOfficeCommand<InventoryItemRecord>("counter_adjust_inventory", { input });
export const deleteInventoryItem = (itemId: string, reason: string) =>
  callOfficeCommand<null>("counter_delete_inventory_item", { itemId, reason });

export const listMachines = () => callOfficeCommand<MachineRecord[]>("counter_list_machines");
export const createMachine = (input: MachineInput) =>
  callOfficeCommand<MachineRecord>("counter_create_machine", { input });
export const updateMachine = (machineId: string, input: MachineInput) =>
  callOfficeCommand<MachineRecord>("counter_update_machine", { machineId, input });
export const deleteMachine = (machineId: string, reason: string) =>
  callOfficeCommand<null>("counter_delete_machine", { machineId, reason });

// The shop date (YYYY-MM-DD) of a moment: its UTC date 330 minutes later.
export const shopToday = (moment: Date = new Date()) => toShopDate(moment);
export const shopMonthStart = (moment: Date = new Date()) => `${shopToday(moment).slice(0, 8)}01`;

const NO_DATE = "—";

// A shop date (ten characters) is that day at midnight shop time; anything longer is a stored
// timestamp, shown as the shop day it falls on.
export function formatOfficeDate(text: string | null | undefined): string {
  if (!text) return NO_DATE;
  if (text.length === 10) return formatShopDate(text);
  const millis = parseStoredTime(text);
  return millis === null ? NO_DATE : formatShopDate(toShopDate(millis));
}

// A status or other key word for people: quality_check reads "Quality check".
export function keyLabel(key: string): string {
  const spaced = key.replaceAll("_", " ");
  return spaced.charAt(0).toUpperCase() + spaced.slice(1);
}

// An optional field as sent: trimmed, or undefined (so left out) when nothing is left.
export function optionalText(text: string | null | undefined): string | undefined {
  const trimmed = (text ?? "").trim();
  return trimmed === "" ? undefined : trimmed;
}

const QUANTITY_PATTERN = /^\d{1,7}(?:\.\d{1,3})?$/;

// A stock quantity as typed: up to seven digits and three decimals, no sign or grouping.
// null when the text is no such quantity (or is zero where zero is not allowed).
export function parseQuantityText(text: string, zeroAllowed: boolean): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return zeroAllowed ? 0 : null;
  if (!QUANTITY_PATTERN.test(trimmed)) return null;
  const value = Number(trimmed);
  return value > 0 || zeroAllowed ? value : null;
}

const MONEY_PATTERN = /^(\d{1,12})(?:\.(\d{1,2}))?$/;

// Rupees as typed, in paise: 0 for a blank text, null when it is no amount. Computed on the digit
// texts, so 0.29 gives exactly 29 paise.
export function parseMoneyText(text: string): number | null {
  const trimmed = text.trim();
  if (trimmed === "") return 0;
  const parts = MONEY_PATTERN.exec(trimmed);
  if (!parts) return null;
  return Number(parts[1]) * 100 + Number((parts[2] ?? "").padEnd(2, "0"));
}
