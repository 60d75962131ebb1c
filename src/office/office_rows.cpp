/*
 * Reads back-office rows from the database and checks the acting account. SQL text is assembled
 * here, and load_one runs it with a single id parameter. The first row it returns goes to a
 * decode_* function, which fills a record member by member through wire::RowFields and returns the
 * chain's status on failure. When no row matches, a loader returns a success that holds no record,
 * and it fails only on a database or decode error. insert_inventory_transaction writes one
 * stock-movement row under a fresh id.
 */
#include "office/office_rows.h"

#include "office/field_rules.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

// Ties an order o to customer c in all three subqueries. A trashed order never counts. A linked
// order counts only for its own customer, and an unlinked order counts for every customer whose
// phone equals its customer_phone. For example, an order with no customer_id and customer_phone
// equal to c.phone counts toward c, but one linked to another customer with the same phone does
// not.
constexpr std::string_view kCustomersOrders =
    "(o.trashed_at IS NULL AND (o.customer_id=c.id OR (o.customer_id IS NULL AND "
    "o.customer_phone=c.phone)))";

// Has three outcomes. A query failure becomes the database error text, no row gives an empty
// optional as a success, and a row that fails to decode returns the decoder's failure unchanged.
template <class Record, class Decode>
Result<std::optional<Record>> load_one(storage::Connection& connection, const std::string& sql,
                                       std::string_view id, Decode decode) {
    auto row = connection.query_first(sql, {id});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return std::optional<Record>();
    auto record = decode(**row);
    if (!record) return std::move(record).failure();
    return std::optional<Record>(std::move(*record));
}

}  // namespace

// order_count counts linked orders of any status, billed_minor sums only non-cancelled ones, and
// last_order_at is the latest received_at over all of them, cancelled ones included. tail is
// appended verbatim after the FROM clause, so it must supply any WHERE or ORDER BY.
std::string customer_record_statement(std::string_view tail) {
    std::string sql =
        "SELECT c.id,c.customer_code,c.name,c.phone,c.alternate_phone,c.address,c.customer_type,"
        "c.notes,c.created_at,(SELECT COUNT(*) FROM orders o WHERE ";
    sql += kCustomersOrders;
    // Each order total is turned into an integer number of hundredths before summing, so 12.34
    // contributes 1234 and the rounding is done per order, not on the sum. With no matching order,
    // COALESCE gives 0 instead of NULL.
    sql +=
        ") AS order_count,(SELECT COALESCE(SUM(CAST(ROUND(o.total_amount*100) AS INTEGER)),0) "
        "FROM orders o WHERE ";
    sql += kCustomersOrders;
    sql +=
        " AND o.status<>'cancelled') AS billed_minor,(SELECT MAX(o.received_at) FROM orders o "
        "WHERE ";
    sql += kCustomersOrders;
    // True when any counter_discounts row names the customer by id; a phone match does not count
    // here.
    sql +=
        ") AS last_order_at,EXISTS(SELECT 1 FROM counter_discounts d WHERE "
        "d.customer_id=c.id) AS has_discount_rule FROM customers c ";
    sql += tail;
    return sql;
}

// The column names read here are the aliases that customer_record_statement produces.
Result<CustomerRecord> decode_customer_row(const storage::Row& row) {
    CustomerRecord c;
    auto read = wire::RowFields(row)
                    .text("id", c.id)
                    .text("customer_code", c.customer_code)
                    .text("name", c.name)
                    .text("phone", c.phone)
                    .optional_text("alternate_phone", c.alternate_phone)
                    .optional_text("address", c.address)
                    .text("customer_type", c.customer_type)
                    .optional_text("notes", c.notes)
                    .text("created_at", c.created_at)
                    .integer("order_count", c.order_count)
                    .integer("billed_minor", c.billed_minor)
                    .optional_text("last_order_at", c.last_order_at)
                    .flag("has_discount_rule", c.has_discount_rule)
                    .status();
    if (!read) return std::move(read).failure();
    return c;
}

Result<ExpenseRecord> decode_expense_row(const storage::Row& row) {
    ExpenseRecord e;
    auto read = wire::RowFields(row)
                    .text("id", e.id)
                    .text("expense_date", e.expense_date)
                    .text("category", e.category)
                    .optional_text("description", e.description)
                    .integer("amount_minor", e.amount_minor)
                    .text("payment_method", e.payment_method)
                    .optional_text("notes", e.notes)
                    .text("created_by", e.created_by)
                    .optional_text("created_by_name", e.created_by_name)
                    .text("created_at", e.created_at)
                    .status();
    if (!read) return std::move(read).failure();
    return e;
}

Result<MachineRecord> decode_machine_row(const storage::Row& row, std::string_view today) {
    MachineRecord m;
    auto read = wire::RowFields(row)
                    .text("id", m.id)
                    .text("name", m.name)
                    .text("machine_type", m.machine_type)
                    .optional_text("capacity", m.capacity)
                    .optional_text("purchase_date", m.purchase_date)
                    .optional_text("last_maintenance_date", m.last_maintenance_date)
                    .optional_text("next_maintenance_date", m.next_maintenance_date)
                    .optional_text("notes", m.notes)
                    .status();
    if (!read) return std::move(read).failure();
    // Due only when a next date exists and is not after today by byte-wise string comparison, so a
    // next date equal to today already counts as due. Such a comparison orders dates only when
    // both are written in the same fixed-width form. With no next date, the machine is never due.
    m.maintenance_due = m.next_maintenance_date && *m.next_maintenance_date <= today;
    return m;
}

Result<InventoryItemRecord> decode_inventory_item_row(const storage::Row& row) {
    InventoryItemRecord i;
    auto read = wire::RowFields(row)
                    .text("id", i.id)
                    .text("name", i.name)
                    .text("unit", i.unit)
                    .number("current_quantity", i.current_quantity)
                    .number("minimum_quantity", i.minimum_quantity)
                    .optional_integer("purchase_cost_minor", i.purchase_cost_minor)
                    .optional_text("notes", i.notes)
                    .text("updated_at", i.updated_at)
                    .flag("low_stock", i.low_stock)
                    .status();
    if (!read) return std::move(read).failure();
    return i;
}

Result<InventoryTransaction> decode_inventory_transaction_row(const storage::Row& row) {
    InventoryTransaction t;
    auto read = wire::RowFields(row)
                    .text("id", t.id)
                    .number("change_quantity", t.change_quantity)
                    .text("transaction_type", t.transaction_type)
                    .optional_text("reason", t.reason)
                    .text("created_by", t.created_by)
                    .text("created_at", t.created_at)
                    .status();
    if (!read) return std::move(read).failure();
    return t;
}

Result<std::optional<CustomerRecord>> load_customer(storage::Connection& connection,
                                                    std::string_view customer_id) {
    return load_one<CustomerRecord>(connection, customer_record_statement("WHERE c.id=?"),
                                    customer_id, decode_customer_row);
}

Result<std::optional<ExpenseRecord>> load_expense(storage::Connection& connection,
                                                  std::string_view expense_id) {
    // The LEFT JOIN keeps an expense whose creator has no counter_accounts row.
    std::string sql = "SELECT " + std::string(kExpenseColumns) +
                      " FROM expenses e LEFT JOIN counter_accounts a ON a.id=e.created_by WHERE "
                      "e.id=?";
    return load_one<ExpenseRecord>(connection, sql, expense_id, decode_expense_row);
}

Result<std::optional<MachineRecord>> load_machine(storage::Connection& connection,
                                                  std::string_view machine_id) {
    std::string sql = "SELECT " + std::string(kMachineColumns) + " FROM machines WHERE id=?";
    // Today is worked out once per load, before the query. The lambda captures it by reference,
    // and load_one returns before the string goes out of scope.
    std::string today = format_date_ymd(office_today());
    return load_one<MachineRecord>(connection, sql, machine_id, [&](const storage::Row& row) {
        return decode_machine_row(row, today);
    });
}

Result<std::optional<InventoryItemRecord>> load_inventory_item(storage::Connection& connection,
                                                               std::string_view item_id) {
    std::string sql =
        "SELECT " + std::string(kInventoryItemColumns) + " FROM inventory_items WHERE id=?";
    return load_one<InventoryItemRecord>(connection, sql, item_id, decode_inventory_item_row);
}

// Checks three things in turn: a broken session, then a session with no account, then the
// database. The count requires an active account with the same id and role and a matching
// local_users row, so any count other than 1 rejects a session that still holds an account. On
// success it returns the session's account, moved out, not data read from the row.
Result<SessionAccount> verify_office_actor(storage::Connection& connection,
                                           CounterSession& session) {
    if (session.broken()) return fail(std::string(kSessionUnavailableText));
    auto account = session.account();
    if (!account) return fail(std::string(kLogInFirstText));
    auto count = connection.query_integer(
        "SELECT COUNT(*) FROM counter_accounts a JOIN local_users u ON u.id=a.id WHERE a.id=? AND "
        "a.role=? AND a.active=1",
        {account->account_id, role_name(account->role)});
    if (!count) return fail(db_error_text(count.message()));
    if (*count != 1) return fail("This account is no longer active. Sign in again.");
    return std::move(*account);
}

Result<std::string> read_origin_device_id(storage::Connection& connection) {
    auto row = connection.query_first("SELECT value FROM app_settings WHERE key='device_id'");
    if (!row) return fail(db_error_text(row.message()));
    // A missing device_id setting is not an error; "counter" is used instead.
    if (!*row) return std::string("counter");
    std::string value;
    auto read = wire::RowFields(**row).text("value", value).status();
    if (!read) return std::move(read).failure();
    return value;
}

// Writes only the movement row, under a newly generated id. The item's stored quantity is not
// touched here.
Status insert_inventory_transaction(storage::Connection& connection, std::string_view item_id,
                                    double change_quantity, std::string_view transaction_type,
                                    std::string_view reason, std::string_view created_by,
                                    std::string_view created_at) {
    auto inserted = connection.execute(
        "INSERT INTO inventory_transactions(id,inventory_item_id,change_quantity,transaction_type,"
        "reason,created_by,created_at) VALUES(?,?,?,?,?,?,?)",
        {new_uuid_text(), item_id, change_quantity, transaction_type, reason, created_by,
         created_at});
    if (!inserted) return fail(db_error_text(inserted.message()));
    return done();
}

}  // namespace tavoline
