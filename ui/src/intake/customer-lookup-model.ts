// The customer part of the order draft: what is searched while the user types, and how typing
// and picking a saved customer change it.
import type { DraftCustomer } from "./order-draft";
import type { CustomerMatch } from "../orders/records";

// A picked customer needs no search; otherwise three characters of phone, else two of name.
export function customerSearchText(customer: DraftCustomer): string {
  if (customer.customerId) return "";
  const phone = customer.phone.trim();
  if ([...phone].length >= 3) return phone;
  const name = customer.name.trim();
  if ([...name].length >= 2) return name;
  return "";
}

// Typing in the name or phone unties a picked customer; its saved address goes with it, while an
// address typed for a new customer stays.
export function typeCustomerField(
  customer: DraftCustomer,
  field: "name" | "phone",
  text: string,
): DraftCustomer {
  const picked = customer.customerId !== undefined;
  return {
    name: customer.name,
    phone: customer.phone,
    address: picked ? "" : customer.address,
    addressLocked: false,
    [field]: text,
  };
}

export function pickCustomer(match: CustomerMatch): DraftCustomer {
  const address = match.address ?? "";
  return {
    name: match.name,
    phone: match.phone,
    address,
    customerId: match.id,
    addressLocked: address.trim() !== "",
  };
}
