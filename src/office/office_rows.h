#pragma once
// How the back office reads its rows, and the small operations every back-office change shares.
// Each takes the connection the caller holds: inside a write, the transaction's own, so that it
// sees the change's uncommitted rows and fails with it.

#include <optional>
#include <string>
#include <string_view>

#include "office/office_records.h"
#include "session/counter_session.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// The record statement of a customer with its order figures; the caller appends its own tail
// ("WHERE c.id=?" or the directory's search). A customer's orders are those not in the trash
// that name the customer or, naming nobody, carry the customer's stored phone.
std::string customer_record_statement(std::string_view tail);

inline constexpr std::string_view kExpenseColumns =
    "e.id,e.expense_date,e.category,e.description,CAST(ROUND(e.amount*100) AS INTEGER) AS "
    "amount_minor,e.payment_method,e.notes,e.created_by,a.full_name AS created_by_name,"
    "e.created_at";
inline constexpr std::string_view kMachineColumns =
    "id,name,machine_type,capacity,purchase_date,last_maintenance_date,next_maintenance_date,notes";
inline constexpr std::string_view kInventoryItemColumns =
    "id,name,unit,current_quantity,minimum_quantity,CAST(ROUND(purchase_cost*100) AS INTEGER) AS "
    "purchase_cost_minor,notes,updated_at,(minimum_quantity>0 AND "
    "current_quantity<=minimum_quantity)"
    " AS low_stock";

Result<CustomerRecord> decode_customer_row(const storage::Row& row);
Result<ExpenseRecord> decode_expense_row(const storage::Row& row);
// `today` is the shop date as YYYY-MM-DD; a machine is due on and after its next service date.
Result<MachineRecord> decode_machine_row(const storage::Row& row, std::string_view today);
Result<InventoryItemRecord> decode_inventory_item_row(const storage::Row& row);
Result<InventoryTransaction> decode_inventory_transaction_row(const storage::Row& row);

Result<std::optional<CustomerRecord>> load_customer(storage::Connection& connection,
                                                    std::string_view customer_id);
Result<std::optional<ExpenseRecord>> load_expense(storage::Connection& connection,
                                                  std::string_view expense_id);
Result<std::optional<MachineRecord>> load_machine(storage::Connection& connection,
                                                  std::string_view machine_id);
Result<std::optional<InventoryItemRecord>> load_inventory_item(storage::Connection& connection,
                                                               std::string_view item_id);

// Inside a write: the signed-in account still exists, is active, keeps the role it signed in
// with and has its `local_users` row (which `created_by` columns refer to).
Result<SessionAccount> verify_office_actor(storage::Connection& connection,
                                           CounterSession& session);

// The `device_id` setting exactly as stored, or "counter" when there is none.
Result<std::string> read_origin_device_id(storage::Connection& connection);

Status insert_inventory_transaction(storage::Connection& connection, std::string_view item_id,
                                    double change_quantity, std::string_view transaction_type,
                                    std::string_view reason, std::string_view created_by,
                                    std::string_view created_at);

}  // namespace tavoline
