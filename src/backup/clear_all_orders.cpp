#include "backup/clear_all_orders.h"

#include "backup/backup_run.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "support/clock.h"
#include "support/unicode_text.h"

namespace tavoline {
namespace {

constexpr const char* kAction = "clear all orders";

// Rows that refer to others go first: foreign keys are enforced.
constexpr const char* kClearingStatements[] = {
    "DELETE FROM piece_matches",
    "DELETE FROM order_pieces",
    "DELETE FROM print_job_attempts",
    "DELETE FROM print_jobs",
    "DELETE FROM counter_payment_requests",
    "DELETE FROM counter_split_payment_requests",
    "DELETE FROM counter_collection_requests",
    "DELETE FROM counter_order_requests",
    "DELETE FROM payments",
    "DELETE FROM order_status_history",
    "DELETE FROM order_items",
    "DELETE FROM orders",
    "DELETE FROM order_day_sequences",
    "DELETE FROM counter_discounts WHERE scope='customer'",
    "DELETE FROM customers",
};

Result<std::int64_t> count_rows(storage::Connection& connection, const char* sql) {
    auto count = connection.query_integer(sql);
    if (!count) return fail(db_error_text(count.message()));
    return *count;
}

}  // namespace

Result<orders::ClearAllOrdersResult> counter_clear_all_orders(const DatabaseState& state,
                                                              CounterSession& session,
                                                              std::string confirmation) {
    if (auto admin = require_admin(state, session, kAction); !admin) {
        return std::move(admin).failure();
    }
    if (trim_white_space(confirmation) != "CLEAR") {
        return fail("Type CLEAR to confirm clearing every order.");
    }
    // The writer is held from before the backup's copy until the clearing commits, so nothing
    // committed in between is cleared without being in that backup. The copy itself reads on a
    // read-only connection, which sees exactly what this transaction sees.
    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    auto backup = write_backup_snapshot(state);
    if (!backup) {
        (void)transaction->rollback();
        transaction = fail("");  // gives the writer back before the error is recorded on it
        record_backup_error(state, backup.message());
        return fail("Nothing was cleared, because the backup failed: " + backup.message());
    }
    std::string backup_text = path_text(*backup);
    Result<orders::ClearAllOrdersResult> cleared = [&]() -> Result<orders::ClearAllOrdersResult> {
        auto admin = require_active_admin(*transaction, session, kAction);
        if (!admin) return std::move(admin).failure();
        storage::Connection& connection = transaction->connection();
        auto orders = count_rows(connection, "SELECT COUNT(*) FROM orders");
        if (!orders) return std::move(orders).failure();
        auto customers = count_rows(connection, "SELECT COUNT(*) FROM customers");
        if (!customers) return std::move(customers).failure();
        for (const char* sql : kClearingStatements) {
            if (auto ran = run_statement(connection, sql); !ran) return ran.failure();
        }
        wire::Json details = {
            {"backup", backup_text}, {"customers", *customers}, {"orders", *orders}};
        if (auto audit = write_counter_audit(*transaction, admin->account_id, "orders_cleared",
                                             "order", "all", details, rfc3339_utc(clock_now()));
            !audit) {
            return audit.failure();
        }
        if (auto committed = commit_write(*transaction); !committed) return committed.failure();
        return orders::ClearAllOrdersResult{*orders, *customers, backup_text};
    }();
    // Whatever the clearing did, the backup is made: finish its bookkeeping with the writer free.
    transaction = fail("");
    finish_backup_run(state, *backup);
    return cleared;
}

}  // namespace tavoline
