#include "office/office_rows.h"

#include "office/field_rules.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/uuid.h"

namespace tavoline {
namespace {

constexpr std::string_view kCustomersOrders =
    "(o.trashed_at IS NULL AND (o.customer_id=c.id OR (o.customer_id IS NULL AND "
    "o.customer_phone=c.phone)))";

// Reads one column, turning a failure into the database error text of the whole read.
template <class T>
Status take(Result<T> read, T& into) {
    if (!read) return fail(db_error_text(read.message()));
    into = std::move(*read);
    return done();
}

#define TAKE(expression, into)                             \
    if (auto taken = take((expression), (into)); !taken) { \
        return std::move(taken).failure();                 \
    }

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

std::string customer_record_statement(std::string_view tail) {
    std::string sql =
        "SELECT c.id,c.customer_code,c.name,c.phone,c.alternate_phone,c.address,c.customer_type,"
        "c.notes,c.created_at,(SELECT COUNT(*) FROM orders o WHERE ";
    sql += kCustomersOrders;
    sql +=
        ") AS order_count,(SELECT COALESCE(SUM(CAST(ROUND(o.total_amount*100) AS INTEGER)),0) "
        "FROM orders o WHERE ";
    sql += kCustomersOrders;
    sql +=
        " AND o.status<>'cancelled') AS billed_minor,(SELECT MAX(o.received_at) FROM orders o "
        "WHERE ";
    sql += kCustomersOrders;
    sql +=
        ") AS last_order_at,EXISTS(SELECT 1 FROM counter_discounts d WHERE "
        "d.customer_id=c.id) AS has_discount_rule FROM customers c ";
    sql += tail;
    return sql;
}

Result<CustomerRecord> decode_customer_row(const storage::Row& row) {
    CustomerRecord c;
    std::int64_t discount = 0;
    TAKE(row.text("id"), c.id);
    TAKE(row.text("customer_code"), c.customer_code);
    TAKE(row.text("name"), c.name);
    TAKE(row.text("phone"), c.phone);
    TAKE(row.optional_text("alternate_phone"), c.alternate_phone);
    TAKE(row.optional_text("address"), c.address);
    TAKE(row.text("customer_type"), c.customer_type);
    TAKE(row.optional_text("notes"), c.notes);
    TAKE(row.text("created_at"), c.created_at);
    TAKE(row.integer("order_count"), c.order_count);
    TAKE(row.integer("billed_minor"), c.billed_minor);
    TAKE(row.optional_text("last_order_at"), c.last_order_at);
    TAKE(row.integer("has_discount_rule"), discount);
    c.has_discount_rule = discount == 1;
    return c;
}

Result<ExpenseRecord> decode_expense_row(const storage::Row& row) {
    ExpenseRecord e;
    TAKE(row.text("id"), e.id);
    TAKE(row.text("expense_date"), e.expense_date);
    TAKE(row.text("category"), e.category);
    TAKE(row.optional_text("description"), e.description);
    TAKE(row.integer("amount_minor"), e.amount_minor);
    TAKE(row.text("payment_method"), e.payment_method);
    TAKE(row.optional_text("notes"), e.notes);
    TAKE(row.text("created_by"), e.created_by);
    TAKE(row.optional_text("created_by_name"), e.created_by_name);
    TAKE(row.text("created_at"), e.created_at);
    return e;
}

Result<MachineRecord> decode_machine_row(const storage::Row& row, std::string_view today) {
    MachineRecord m;
    TAKE(row.text("id"), m.id);
    TAKE(row.text("name"), m.name);
    TAKE(row.text("machine_type"), m.machine_type);
    TAKE(row.optional_text("capacity"), m.capacity);
    TAKE(row.optional_text("purchase_date"), m.purchase_date);
    TAKE(row.optional_text("last_maintenance_date"), m.last_maintenance_date);
    TAKE(row.optional_text("next_maintenance_date"), m.next_maintenance_date);
    TAKE(row.optional_text("notes"), m.notes);
    m.maintenance_due = m.next_maintenance_date && *m.next_maintenance_date <= today;
    return m;
}

Result<InventoryItemRecord> decode_inventory_item_row(const storage::Row& row) {
    InventoryItemRecord i;
    std::int64_t low = 0;
    TAKE(row.text("id"), i.id);
    TAKE(row.text("name"), i.name);
    TAKE(row.text("unit"), i.unit);
    TAKE(row.number("current_quantity"), i.current_quantity);
    TAKE(row.number("minimum_quantity"), i.minimum_quantity);
    TAKE(row.optional_integer("purchase_cost_minor"), i.purchase_cost_minor);
    TAKE(row.optional_text("notes"), i.notes);
    TAKE(row.text("updated_at"), i.updated_at);
    TAKE(row.integer("low_stock"), low);
    i.low_stock = low == 1;
    return i;
}

Result<InventoryTransaction> decode_inventory_transaction_row(const storage::Row& row) {
    InventoryTransaction t;
    TAKE(row.text("id"), t.id);
    TAKE(row.number("change_quantity"), t.change_quantity);
    TAKE(row.text("transaction_type"), t.transaction_type);
    TAKE(row.optional_text("reason"), t.reason);
    TAKE(row.text("created_by"), t.created_by);
    TAKE(row.text("created_at"), t.created_at);
    return t;
}

Result<std::optional<CustomerRecord>> load_customer(storage::Connection& connection,
                                                    std::string_view customer_id) {
    return load_one<CustomerRecord>(connection, customer_record_statement("WHERE c.id=?"),
                                    customer_id, decode_customer_row);
}

Result<std::optional<ExpenseRecord>> load_expense(storage::Connection& connection,
                                                  std::string_view expense_id) {
    std::string sql = "SELECT " + std::string(kExpenseColumns) +
                      " FROM expenses e LEFT JOIN counter_accounts a ON a.id=e.created_by WHERE "
                      "e.id=?";
    return load_one<ExpenseRecord>(connection, sql, expense_id, decode_expense_row);
}

Result<std::optional<MachineRecord>> load_machine(storage::Connection& connection,
                                                  std::string_view machine_id) {
    std::string sql = "SELECT " + std::string(kMachineColumns) + " FROM machines WHERE id=?";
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
    if (!*row) return std::string("counter");
    auto value = (*row)->text("value");
    if (!value) return fail(db_error_text(value.message()));
    return std::move(*value);
}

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
