/*
 * Gives each back-office record its wire form. A static field table per record lists key and
 * member in output order, and write_json writes through that table. The *_to_json_value functions
 * build a generic Json object by encoding the record as a reply and parsing that text back, so the
 * value form follows the same tables and null handling as the reply. The stock movement has no
 * table and builds its object by hand.
 */
#include "office/office_records.h"

#include <cmath>

#include "wire/reply_encoder.h"

namespace tavoline {

using wire::Json;
using wire::JsonWriter;
using wire::written;

namespace {

// The value form has exactly the members and values of the text form; reading the text back
// gives them, a non-finite quantity already written as null.
template <class Record>
Json value_form(const Record& record) {
    // If the encoded text does not parse, the result is an empty object rather than a failure, so
    // callers always receive an object. Each call costs one full encode and one parse.
    return wire::parse_json(wire::encode_reply(record).text).value_or(Json::object());
}

}  // namespace

const wire::WrittenRecord<CustomerRecord>& customer_record_fields() {
    using R = CustomerRecord;
    // The keys appear in replies in this order. The table is built once, and every call returns a
    // reference to that same object, so write_json and the interface share one description.
    static const wire::WrittenRecord<R> description{
        "CustomerRecord",
        {
            written("id", &R::id),
            written("customerCode", &R::customer_code),
            written("name", &R::name),
            written("phone", &R::phone),
            written("alternatePhone", &R::alternate_phone),
            written("address", &R::address),
            written("customerType", &R::customer_type),
            written("notes", &R::notes),
            written("createdAt", &R::created_at),
            written("orderCount", &R::order_count),
            written("billedMinor", &R::billed_minor),
            written("lastOrderAt", &R::last_order_at),
            written("hasDiscountRule", &R::has_discount_rule),
        }};
    return description;
}

void write_json(JsonWriter& out, const CustomerRecord& c) {
    wire::write_record(out, customer_record_fields(), c);
}

// CustomerDetail has no table. It is written by hand as an object holding customer (written
// through the table above) and then recentOrders.
void write_json(JsonWriter& out, const CustomerDetail& d) {
    out.begin_object();
    out.key("customer");
    write_json(out, d.customer);
    out.key("recentOrders");
    write_json(out, d.recent_orders);
    out.end_object();
}

const wire::WrittenRecord<ExpenseRecord>& expense_record_fields() {
    using R = ExpenseRecord;
    static const wire::WrittenRecord<R> description{
        "ExpenseRecord",
        {
            written("id", &R::id),
            written("expenseDate", &R::expense_date),
            written("category", &R::category),
            written("description", &R::description),
            written("amountMinor", &R::amount_minor),
            written("paymentMethod", &R::payment_method),
            written("notes", &R::notes),
            written("createdBy", &R::created_by),
            written("createdByName", &R::created_by_name),
            written("createdAt", &R::created_at),
        }};
    return description;
}

void write_json(JsonWriter& out, const ExpenseRecord& e) {
    wire::write_record(out, expense_record_fields(), e);
}

const wire::WrittenRecord<ExpenseList>& expense_list_fields() {
    using R = ExpenseList;
    // totalMinor and matching are written as the caller set them; nothing here derives them from
    // items.
    static const wire::WrittenRecord<R> description{"ExpenseList",
                                                    {
                                                        written("items", &R::items),
                                                        written("totalMinor", &R::total_minor),
                                                        written("matching", &R::matching),
                                                        written("categories", &R::categories),
                                                    }};
    return description;
}

void write_json(JsonWriter& out, const ExpenseList& list) {
    wire::write_record(out, expense_list_fields(), list);
}

const wire::WrittenRecord<InventoryItemRecord>& inventory_item_record_fields() {
    using R = InventoryItemRecord;
    // lowStock is written from the stored flag; nothing here compares currentQuantity with
    // minimumQuantity.
    static const wire::WrittenRecord<R> description{
        "InventoryItemRecord",
        {
            written("id", &R::id),
            written("name", &R::name),
            written("unit", &R::unit),
            written("currentQuantity", &R::current_quantity),
            written("minimumQuantity", &R::minimum_quantity),
            written("purchaseCostMinor", &R::purchase_cost_minor),
            written("notes", &R::notes),
            written("updatedAt", &R::updated_at),
            written("lowStock", &R::low_stock),
        }};
    return description;
}

void write_json(JsonWriter& out, const InventoryItemRecord& i) {
    wire::write_record(out, inventory_item_record_fields(), i);
}

const wire::WrittenRecord<MachineRecord>& machine_record_fields() {
    using R = MachineRecord;
    // maintenanceDue is written as decode_machine_row set it, which is false whenever
    // nextMaintenanceDate is absent.
    static const wire::WrittenRecord<R> description{
        "MachineRecord",
        {
            written("id", &R::id),
            written("name", &R::name),
            written("machineType", &R::machine_type),
            written("capacity", &R::capacity),
            written("purchaseDate", &R::purchase_date),
            written("lastMaintenanceDate", &R::last_maintenance_date),
            written("nextMaintenanceDate", &R::next_maintenance_date),
            written("notes", &R::notes),
            written("maintenanceDue", &R::maintenance_due),
        }};
    return description;
}

void write_json(JsonWriter& out, const MachineRecord& m) {
    wire::write_record(out, machine_record_fields(), m);
}

// Each of these four goes through value_form, so its keys and values are those the matching
// write_json produces.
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

// Keys are set one at a time on a generic object, so the order they are written in is the object's
// own, not the order of these lines.
Json inventory_transaction_to_json_value(const InventoryTransaction& t) {
    Json value = Json::object();
    value["id"] = t.id;
    // A NaN or infinite quantity becomes null, as it already does in the value form of the other
    // records.
    value["changeQuantity"] = std::isfinite(t.change_quantity) ? Json(t.change_quantity) : Json();
    value["transactionType"] = t.transaction_type;
    // A missing reason is stored as null under its key, not as an absent key.
    value["reason"] = t.reason ? Json(*t.reason) : Json();
    value["createdBy"] = t.created_by;
    value["createdAt"] = t.created_at;
    return value;
}

}  // namespace tavoline
