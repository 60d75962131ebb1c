#include "office/office_records.h"

#include <cmath>

#include "wire/reply_encoder.h"

namespace tavoline {

using records::Json;
using records::JsonWriter;

namespace {

// The value form has exactly the members and values of the text form; reading the text back
// gives them, a non-finite quantity already written as null.
template <class Record>
Json value_form(const Record& record) {
    return records::parse_json(records::encode_reply(record).text).value_or(Json::object());
}

}  // namespace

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
    out.key("maintenanceDue").value(m.maintenance_due);
    out.end_object();
}

Json customer_record_to_json_value(const CustomerRecord& customer) {
    return value_form(customer);
}

Json expense_record_to_json_value(const ExpenseRecord& expense) {
    return value_form(expense);
}

Json inventory_item_record_to_json_value(const InventoryItemRecord& item) {
    return value_form(item);
}

Json machine_record_to_json_value(const MachineRecord& machine) {
    return value_form(machine);
}

Json inventory_transaction_to_json_value(const InventoryTransaction& t) {
    Json value = Json::object();
    value["id"] = t.id;
    value["changeQuantity"] = std::isfinite(t.change_quantity) ? Json(t.change_quantity) : Json();
    value["transactionType"] = t.transaction_type;
    value["reason"] = t.reason ? Json(*t.reason) : Json();
    value["createdBy"] = t.created_by;
    value["createdAt"] = t.created_at;
    return value;
}

}  // namespace tavoline
