/*
 * Writes customer, expense, inventory and machine records as JSON in two ways: streamed to a
 * JsonWriter in a fixed key order, or built as Json values. The value builders turn each absent
 * optional into null and each non-finite quantity into null, so every key is always present. The
 * builders and the streamed writers use the same camelCase key names, and inventory transactions
 * are built only as values.
 */
#include "records/office_records.h"

#include <cmath>

#include "records/reply_encoder.h"

namespace tavoline::records {
namespace {

// A string optional becomes a JSON string or null; it is used for the text fields of every value
// builder.
Json optional_json(const std::optional<std::string>& text) {
    return text ? Json(*text) : Json(nullptr);
}

// An integer optional becomes a JSON number or null, as for the purchase cost and the machine
// capacity.
Json optional_json(const std::optional<std::int64_t>& number) {
    return number ? Json(*number) : Json(nullptr);
}

// A non-finite quantity has no JSON number; it is kept as null.
Json quantity_json(double quantity) {
    // A finite 2.5 stays 2.5, while NaN or an infinity becomes null and never reaches the output
    // as a number.
    return std::isfinite(quantity) ? Json(quantity) : Json(nullptr);
}

}  // namespace

// Keys are written in the order of these calls, from id down to hasDiscountRule.
void write_json(JsonWriter& out, const CustomerRecord& c) {
    out.begin_object();
    out.key("id").value(c.id);
    out.key("customerCode").value(c.customer_code);
    out.key("name").value(c.name);
    out.key("phone").value(c.phone);
    out.key("alternatePhone").value(c.alternate_phone);
    out.key("address").value(c.address);
    out.key("customerType").value(c.customer_type);
    out.key("notes").value(c.notes);
    out.key("createdAt").value(c.created_at);
    out.key("orderCount").value(c.order_count);
    out.key("billedMinor").value(c.billed_minor);
    out.key("lastOrderAt").value(c.last_order_at);
    out.key("hasDiscountRule").value(c.has_discount_rule);
    out.end_object();
}

// The customer is written as a nested object, followed by its recent orders as a list, through the
// matching write_json overloads.
void write_json(JsonWriter& out, const CustomerDetail& d) {
    out.begin_object();
    out.key("customer");
    write_json(out, d.customer);
    out.key("recentOrders");
    write_json(out, d.recent_orders);
    out.end_object();
}

void write_json(JsonWriter& out, const ExpenseRecord& e) {
    out.begin_object();
    out.key("id").value(e.id);
    out.key("expenseDate").value(e.expense_date);
    out.key("category").value(e.category);
    out.key("description").value(e.description);
    out.key("amountMinor").value(e.amount_minor);
    out.key("paymentMethod").value(e.payment_method);
    out.key("notes").value(e.notes);
    out.key("createdBy").value(e.created_by);
    out.key("createdByName").value(e.created_by_name);
    out.key("createdAt").value(e.created_at);
    out.end_object();
}

// Besides the items, the totals and the category list are written, so one reply carries both the
// page and its summary figures.
void write_json(JsonWriter& out, const ExpenseList& list) {
    out.begin_object();
    out.key("items");
    write_json(out, list.items);
    out.key("totalMinor").value(list.total_minor);
    out.key("matching").value(list.matching);
    out.key("categories");
    write_json(out, list.categories);
    out.end_object();
}

// The quantities are passed to the writer as they are; the null mapping used by
// inventory_item_record_to_json_value is not applied here.
void write_json(JsonWriter& out, const InventoryItemRecord& i) {
    out.begin_object();
    out.key("id").value(i.id);
    out.key("name").value(i.name);
    out.key("unit").value(i.unit);
    out.key("currentQuantity").value(i.current_quantity);
    out.key("minimumQuantity").value(i.minimum_quantity);
    out.key("purchaseCostMinor").value(i.purchase_cost_minor);
    out.key("notes").value(i.notes);
    out.key("updatedAt").value(i.updated_at);
    // lowStock is written from the record; it is not worked out here from the two quantities.
    out.key("lowStock").value(i.low_stock);
    out.end_object();
}

void write_json(JsonWriter& out, const MachineRecord& m) {
    out.begin_object();
    out.key("id").value(m.id);
    out.key("name").value(m.name);
    out.key("machineType").value(m.machine_type);
    out.key("capacity").value(m.capacity);
    out.key("purchaseDate").value(m.purchase_date);
    out.key("lastMaintenanceDate").value(m.last_maintenance_date);
    out.key("nextMaintenanceDate").value(m.next_maintenance_date);
    out.key("notes").value(m.notes);
    // maintenanceDue is taken from the record as it stands, like lowStock.
    out.key("maintenanceDue").value(m.maintenance_due);
    out.end_object();
}

// Keys are set by name on a Json object, so they come out in ascending byte order, not in the
// order streamed by write_json; "alternatePhone" comes before "id".
Json customer_record_to_json_value(const CustomerRecord& c) {
    Json value = Json::object();
    value["id"] = c.id;
    value["customerCode"] = c.customer_code;
    value["name"] = c.name;
    value["phone"] = c.phone;
    value["alternatePhone"] = optional_json(c.alternate_phone);
    value["address"] = optional_json(c.address);
    value["customerType"] = c.customer_type;
    value["notes"] = optional_json(c.notes);
    value["createdAt"] = c.created_at;
    // The count and the billed total are assigned as they are; only the text optionals go through
    // optional_json.
    value["orderCount"] = c.order_count;
    value["billedMinor"] = c.billed_minor;
    value["lastOrderAt"] = optional_json(c.last_order_at);
    value["hasDiscountRule"] = c.has_discount_rule;
    return value;
}

Json expense_record_to_json_value(const ExpenseRecord& e) {
    Json value = Json::object();
    value["id"] = e.id;
    value["expenseDate"] = e.expense_date;
    value["category"] = e.category;
    value["description"] = optional_json(e.description);
    value["amountMinor"] = e.amount_minor;
    value["paymentMethod"] = e.payment_method;
    value["notes"] = optional_json(e.notes);
    value["createdBy"] = e.created_by;
    value["createdByName"] = optional_json(e.created_by_name);
    value["createdAt"] = e.created_at;
    return value;
}

Json inventory_item_record_to_json_value(const InventoryItemRecord& i) {
    Json value = Json::object();
    value["id"] = i.id;
    value["name"] = i.name;
    value["unit"] = i.unit;
    // Both quantities go through quantity_json, so a NaN from storage becomes null here instead of
    // a number that has no JSON form.
    value["currentQuantity"] = quantity_json(i.current_quantity);
    value["minimumQuantity"] = quantity_json(i.minimum_quantity);
    // An absent purchase cost becomes null, the same as an absent note.
    value["purchaseCostMinor"] = optional_json(i.purchase_cost_minor);
    value["notes"] = optional_json(i.notes);
    value["updatedAt"] = i.updated_at;
    value["lowStock"] = i.low_stock;
    return value;
}

Json machine_record_to_json_value(const MachineRecord& m) {
    Json value = Json::object();
    value["id"] = m.id;
    value["name"] = m.name;
    value["machineType"] = m.machine_type;
    // Capacity is an optional integer, so an unknown capacity is null and not 0.
    value["capacity"] = optional_json(m.capacity);
    value["purchaseDate"] = optional_json(m.purchase_date);
    value["lastMaintenanceDate"] = optional_json(m.last_maintenance_date);
    value["nextMaintenanceDate"] = optional_json(m.next_maintenance_date);
    value["notes"] = optional_json(m.notes);
    value["maintenanceDue"] = m.maintenance_due;
    return value;
}

// Change quantities pass through the same NaN and infinity check as the stock quantities.
Json inventory_transaction_to_json_value(const InventoryTransaction& t) {
    Json value = Json::object();
    value["id"] = t.id;
    value["changeQuantity"] = quantity_json(t.change_quantity);
    value["transactionType"] = t.transaction_type;
    value["reason"] = optional_json(t.reason);
    value["createdBy"] = t.created_by;
    value["createdAt"] = t.created_at;
    return value;
}

}  // namespace tavoline::records
