#pragma once
// What the back office returns and audits: customers, expenses, stock items, machines and stock
// movements. Most records have a text form (members in declared order, written into replies) and
// a JSON value form (a generic object, so written with its keys in byte order) for audit details.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "orders/order_lists.h"
#include "wire/json_value.h"
#include "wire/json_writer.h"
#include "wire/record_writer.h"

namespace tavoline {

struct CustomerRecord {
    std::string id;
    std::string customer_code;
    std::string name;
    std::string phone;
    std::optional<std::string> alternate_phone;
    std::optional<std::string> address;
    std::string customer_type;
    std::optional<std::string> notes;
    std::string created_at;
    std::int64_t order_count = 0;
    std::int64_t billed_minor = 0;
    std::optional<std::string> last_order_at;
    bool has_discount_rule = false;
};

struct CustomerDetail {
    CustomerRecord customer;
    std::vector<orders::OrderSummary> recent_orders;
};

struct ExpenseRecord {
    std::string id;
    std::string expense_date;
    std::string category;
    std::optional<std::string> description;
    std::int64_t amount_minor = 0;
    std::string payment_method;
    std::optional<std::string> notes;
    std::string created_by;
    std::optional<std::string> created_by_name;
    std::string created_at;
};

struct ExpenseList {
    std::vector<ExpenseRecord> items;
    std::int64_t total_minor = 0;
    std::int64_t matching = 0;
    std::vector<std::string> categories;
};

struct InventoryItemRecord {
    std::string id;
    std::string name;
    std::string unit;
    double current_quantity = 0;
    double minimum_quantity = 0;
    std::optional<std::int64_t> purchase_cost_minor;
    std::optional<std::string> notes;
    std::string updated_at;
    bool low_stock = false;
};

struct MachineRecord {
    std::string id;
    std::string name;
    std::string machine_type;
    std::optional<std::string> capacity;
    std::optional<std::string> purchase_date;
    std::optional<std::string> last_maintenance_date;
    std::optional<std::string> next_maintenance_date;
    std::optional<std::string> notes;
    bool maintenance_due = false;
};

// One stock movement of an item, as its row reads.
struct InventoryTransaction {
    std::string id;
    double change_quantity = 0;
    std::string transaction_type;
    std::optional<std::string> reason;
    std::string created_by;
    std::string created_at;
};

void write_json(wire::JsonWriter& out, const CustomerRecord& customer);
void write_json(wire::JsonWriter& out, const CustomerDetail& detail);
void write_json(wire::JsonWriter& out, const ExpenseRecord& expense);
void write_json(wire::JsonWriter& out, const ExpenseList& list);
void write_json(wire::JsonWriter& out, const InventoryItemRecord& item);
void write_json(wire::JsonWriter& out, const MachineRecord& machine);

// The one tables of the records' fields, which write them and type them for the interface.
const wire::WrittenRecord<CustomerRecord>& customer_record_fields();
const wire::WrittenRecord<ExpenseRecord>& expense_record_fields();
const wire::WrittenRecord<ExpenseList>& expense_list_fields();
const wire::WrittenRecord<InventoryItemRecord>& inventory_item_record_fields();
const wire::WrittenRecord<MachineRecord>& machine_record_fields();

wire::Json customer_record_to_json_value(const CustomerRecord& customer);
wire::Json expense_record_to_json_value(const ExpenseRecord& expense);
wire::Json inventory_item_record_to_json_value(const InventoryItemRecord& item);
wire::Json machine_record_to_json_value(const MachineRecord& machine);
// The stock movement kept only as a generic object (changeQuantity, createdAt, createdBy, id,
// reason, transactionType).
wire::Json inventory_transaction_to_json_value(const InventoryTransaction& transaction);

}  // namespace tavoline
