/*
 * Keeps the shop's supplies and their stock movements. Creating an item checks its fields, refuses
 * a case-insensitive duplicate name inside the write, and records a positive opening quantity as a
 * "stock_in" movement. An adjustment checks the type, sign and reason. It then changes the
 * quantity with an UPDATE that refuses to go below zero, writes one movement row, loads the item
 * again and commits with an audit. Deleting an item copies the item and its full movement history
 * into the audit details first.
 */
#include "office/inventory.h"

#include <cmath>

#include "office/field_rules.h"
#include "office/office_rows.h"
#include "office/office_writes.h"
#include "session/audit_writer.h"
#include "session/command_read.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "support/clock.h"
#include "support/number_text.h"
#include "support/uuid.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

using wire::Json;

// Largest quantity accepted in either direction, and the largest purchase cost in minor units
// (₹10,00,000).
constexpr double kLargestQuantity = 1'000'000;
constexpr std::int64_t kLargestCostMinor = 100'000'000;
constexpr const char* kNotFoundText = "Inventory item not found.";
constexpr OfficeRowKind kInventoryRows{"inventory_items", "inventory_item",
                                       "The item could not be read back."};

// 5 as "5", two and a half as "2.5": the shortest form that reads back, without a ".0".
std::string quantity_text(double quantity) {
    // "5.0" becomes "5" and "2.5" stays "2.5"; this is used in the refusal text when stock would
    // go negative.
    std::string text = shortest_decimal(quantity);
    if (text.size() > 2 && text.compare(text.size() - 2, 2, ".0") == 0)
        text.resize(text.size() - 2);
    return text;
}

}  // namespace

Result<double> check_stock_quantity(double value, std::string_view label, bool allow_negative) {
    // The size limit is applied to the value as sent, before rounding. NaN and infinities are
    // refused.
    if (!std::isfinite(value) || std::fabs(value) > kLargestQuantity ||
        (!allow_negative && value < 0)) {
        return fail(std::string(label) + " must be a number between " +
                    (allow_negative ? "-1,000,000" : "0") + " and 1,000,000.");
    }
    // Rounds to three decimals: 2.3456 becomes 2345.6, which rounds to 2346 and gives 2.346.
    return std::round(value * 1000) / 1000;
}

Result<std::vector<InventoryItemRecord>> counter_list_inventory(const DatabaseState& state,
                                                                CounterSession& session) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    // Sorted by name without regard to ASCII case; id breaks ties between equal names.
    auto rows = read->connection().query("SELECT " + std::string(kInventoryItemColumns) +
                                         " FROM inventory_items ORDER BY name COLLATE NOCASE,id");
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_rows(*rows, decode_inventory_item_row);
}

Result<InventoryItemRecord> counter_create_inventory_item(const DatabaseState& state,
                                                          CounterSession& session,
                                                          InventoryItemInput input) {
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    auto name = required_text_field(input.name, "Item name", 80);
    if (!name) return std::move(name).failure();
    auto unit = required_text_field(input.unit, "Unit", 20);
    if (!unit) return std::move(unit).failure();
    // A minimum quantity may not be negative, and it is rounded like every quantity.
    auto minimum = check_stock_quantity(input.minimum_quantity, "Minimum quantity", false);
    if (!minimum) return std::move(minimum).failure();
    // With no opening quantity the item starts at 0, and no movement row is written.
    double opening = 0;
    if (input.opening_quantity) {
        auto checked = check_stock_quantity(*input.opening_quantity, "Opening quantity", false);
        if (!checked) return std::move(checked).failure();
        opening = *checked;
    }
    // The cost is optional; when given it must be from 0 to the cap, in minor units.
    if (input.purchase_cost_minor &&
        (*input.purchase_cost_minor < 0 || *input.purchase_cost_minor > kLargestCostMinor)) {
        return fail("The purchase cost must be between ₹0 and ₹10,00,000.");
    }
    auto notes = optional_text_field(input.notes, "Notes", 500);
    if (!notes) return std::move(notes).failure();

    auto write = begin_office_change(state, session);
    if (!write) return std::move(write).failure();
    storage::Connection& connection = write->transaction.connection();
    // The count runs inside the write transaction, so "Flour" is refused when "flour" already
    // exists.
    auto same_name = connection.query_integer(
        "SELECT COUNT(*) FROM inventory_items WHERE name=? COLLATE NOCASE", {*name});
    if (!same_name) return fail(db_error_text(same_name.message()));
    if (*same_name > 0) return fail("An inventory item with this name already exists.");
    const std::string id = new_uuid_text();
    const std::string now = rfc3339_utc(clock_now());
    auto device = read_origin_device_id(connection);
    if (!device) return std::move(device).failure();
    // Null when no cost is given; otherwise stored as minor units / 100, so 4550 becomes 45.5.
    storage::SqlParam cost = nullptr;
    if (input.purchase_cost_minor) {
        cost = static_cast<double>(*input.purchase_cost_minor) / 100.0;
    }
    if (auto inserted = run_statement(
            connection,
            "INSERT INTO inventory_items(id,name,current_quantity,unit,minimum_quantity,"
            "purchase_cost,notes,created_at,updated_at,origin_device_id) "
            "VALUES(?,?,?,?,?,?,?,?,?,?)",
            {id, *name, opening, *unit, *minimum, cost, *notes, now, now, *device});
        !inserted) {
        return std::move(inserted).failure();
    }
    // Only a positive opening quantity gets a movement row, so the item's history starts with its
    // opening stock.
    if (opening > 0) {
        if (auto moved = insert_inventory_transaction(
                connection, id, opening, "stock_in", "Opening stock", write->actor.account_id, now);
            !moved) {
            return std::move(moved).failure();
        }
    }
    Json details = Json::object();
    details["name"] = *name;
    details["unit"] = *unit;
    details["minimumQuantity"] = *minimum;
    details["openingQuantity"] = opening;
    details["purchaseCostMinor"] =
        input.purchase_cost_minor ? Json(*input.purchase_cost_minor) : Json();
    details["notes"] = *notes ? Json(**notes) : Json();
    return read_back_audit_and_commit(*write, kInventoryRows, load_inventory_item,
                                      "inventory_item_created", id, details, now);
}

Result<InventoryItemRecord> counter_adjust_inventory(const DatabaseState& state,
                                                     CounterSession& session,
                                                     StockAdjustment input) {
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    // Only these three types are accepted; "adjustment" may go in either direction.
    const std::string& type = input.transaction_type;
    if (type != "stock_in" && type != "stock_out" && type != "adjustment") {
        return fail("Choose stock in, stock out or adjustment.");
    }
    auto change = check_stock_quantity(input.change_quantity, "The stock change", true);
    if (!change) return std::move(change).failure();
    // Checked after rounding, so a change of 0.0004 rounds to 0 and is refused here.
    if (*change == 0) return fail("The stock change must not be zero.");
    // "stock_in" must add and "stock_out" must remove; "adjustment" skips this check.
    if ((type == "stock_in" && *change < 0) || (type == "stock_out" && *change > 0)) {
        return fail("The stock change direction does not match the type.");
    }
    auto reason = check_reason(input.reason);
    if (!reason) return std::move(reason).failure();

    auto write = begin_office_change(state, session);
    if (!write) return std::move(write).failure();
    storage::Connection& connection = write->transaction.connection();
    // Loaded inside the write, both to report a missing item and to supply the old quantity and
    // unit for the message and audit.
    auto old = load_inventory_item(connection, input.item_id);
    if (!old) return std::move(old).failure();
    if (!*old) return fail(kNotFoundText);
    const std::string now = rfc3339_utc(clock_now());
    // The floor sits in the statement itself, so it holds whatever was read before.
    auto updated = connection.execute(
        "UPDATE inventory_items SET current_quantity=ROUND(current_quantity+?1,3),updated_at=?2,"
        "version=version+1 WHERE id=?3 AND ROUND(current_quantity+?1,3)>=0",
        {*change, now, input.item_id});
    if (!updated) return fail(db_error_text(updated.message()));
    // No row changed means the rounded result would be below zero. For example, 2.5 in stock with
    // a change of -3 gives -0.5, so the refusal reports "only 2.5" followed by the unit.
    if (connection.changes() != 1) {
        return fail("Stock cannot become negative; only " +
                    quantity_text((*old)->current_quantity) + " " + (*old)->unit + " in stock.");
    }
    // The movement row carries the same rounded change, type and trimmed reason as the UPDATE.
    if (auto moved = insert_inventory_transaction(connection, input.item_id, *change, type, *reason,
                                                  write->actor.account_id, now);
        !moved) {
        return std::move(moved).failure();
    }
    // Loaded again so the audit and the result show the quantity as the database rounded it.
    auto changed = load_inventory_item(connection, input.item_id);
    if (!changed) return std::move(changed).failure();
    if (!*changed) return fail(std::string(kInventoryRows.read_back_text));
    Json details = Json::object();
    details["changeQuantity"] = *change;
    details["newQuantity"] = (*changed)->current_quantity;
    details["oldQuantity"] = (*old)->current_quantity;
    details["reason"] = *reason;
    details["transactionType"] = type;
    // The item has already been loaded again, so this calls audit_and_commit directly rather than
    // the read-back helper.
    if (auto ended =
            audit_and_commit(write->transaction, write->actor.account_id, "inventory_adjusted",
                             "inventory_item", input.item_id, details, now);
        !ended) {
        return std::move(ended).failure();
    }
    return std::move(**changed);
}

Result<Done> counter_delete_inventory_item(const DatabaseState& state, CounterSession& session,
                                           std::string item_id, std::string reason) {
    auto deletion = begin_office_deletion(state, session, "delete an inventory item", reason);
    if (!deletion) return std::move(deletion).failure();
    storage::Connection& connection = deletion->transaction.connection();
    auto item = load_inventory_item(connection, item_id);
    if (!item) return std::move(item).failure();
    if (!*item) return fail(kNotFoundText);
    // Movements in the order they were made, with id breaking ties in time.
    auto rows = connection.query(
        "SELECT id,change_quantity,transaction_type,reason,created_by,created_at FROM "
        "inventory_transactions WHERE inventory_item_id=? ORDER BY created_at,id",
        {item_id});
    if (!rows) return fail(db_error_text(rows.message()));
    auto history = wire::collect_rows(*rows, decode_inventory_transaction_row);
    if (!history) return std::move(history).failure();
    Json transactions = Json::array();
    for (const auto& movement : *history) {
        transactions.push_back(inventory_transaction_to_json_value(movement));
    }
    // The item and all its movements go into the audit details, since those rows disappear with
    // the item.
    Json details = Json::object();
    details["item"] = inventory_item_record_to_json_value(**item);
    details["transactions"] = std::move(transactions);
    // The movements go with the item through the foreign key's cascade.
    return finish_office_deletion(*deletion, kInventoryRows, "inventory_item_deleted", item_id,
                                  std::move(details));
}

}  // namespace tavoline
