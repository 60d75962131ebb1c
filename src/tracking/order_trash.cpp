/*
 * Keeps an order's trash state in two sets of columns: the request (time, account, reason) and the
 * move itself (time, account). Any active account may file a request. Trashing, restoring and
 * dismissing run through administer_trash, which checks the administrator, opens the write, runs
 * the change and writes its audit row before committing. Trashing leaves the request columns in
 * place, so the trash list can still show the reason; restoring clears both sets, and dismissing
 * clears only the request. Pending requests are the requested orders not yet trashed.
 */
#include "tracking/order_trash.h"

#include <optional>
#include <string_view>

#include "orders/order_replies.h"
#include "session/audit_writer.h"
#include "session/command_read.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/clock.h"
#include "support/unicode_text.h"
#include "wire/row_fields.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

// Counted in code points, not bytes.
constexpr std::size_t kMaxReasonCharacters = 200;
// The LIMIT of the trash list; the list of pending requests has none.
constexpr std::int64_t kTrashListLimit = 200;
constexpr std::string_view kAlreadyTrashedText = "This order is already in the trash.";

// Which trash columns hold a time, plus the status as read.
struct TrashMarks {
    bool trashed = false;
    bool requested = false;
    std::string status;
};

// An empty optional means no order has this id. Each flag is true when its timestamp column is not
// NULL, whatever time it holds.
Result<std::optional<TrashMarks>> read_trash_marks(storage::Connection& connection,
                                                   const std::string& order_id) {
    auto row = connection.query_first(
        "SELECT trashed_at,trash_requested_at,status FROM orders WHERE id=?", {order_id});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return std::optional<TrashMarks>();
    std::optional<std::string> trashed_at, requested_at;
    TrashMarks marks;
    auto read = wire::RowFields(**row)
                    .optional_text("trashed_at", trashed_at)
                    .optional_text("trash_requested_at", requested_at)
                    .text("status", marks.status)
                    .status();
    if (!read) return std::move(read).failure();
    marks.trashed = trashed_at.has_value();
    marks.requested = requested_at.has_value();
    return std::optional<TrashMarks>(std::move(marks));
}

// The administrator's change of one order's trash columns: the role is checked before the write
// and again inside it, `change` runs the guarded UPDATE and says what refuses it, and the audit
// row commits with it.
template <class Change>
Status administer_trash(const DatabaseState& state, CounterSession& session,
                        std::string_view phrase, const std::string& order_id,
                        std::string_view action, Change change) {
    if (auto admin = require_admin(state, session, phrase); !admin) {
        return std::move(admin).failure();
    }
    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    auto admin = require_active_admin(*transaction, session, phrase);
    if (!admin) return std::move(admin).failure();
    // The change and the audit row share this timestamp. If the change fails, no audit row is
    // written and commit_write is not reached.
    const std::string now = rfc3339_utc(clock_now());
    auto details = change(transaction->connection(), admin->account_id, now);
    if (!details) return std::move(details).failure();
    auto audited = write_counter_audit(*transaction, admin->account_id, action, "order", order_id,
                                       *details, now);
    if (!audited) return std::move(audited).failure();
    return commit_write(*transaction);
}

// An UPDATE whose WHERE holds the precondition; any count but one is the refusal.
Result<wire::Json> guarded_update(storage::Connection& connection, std::string_view sql,
                                  const std::string& now, const std::string& order_id,
                                  std::string_view refusal) {
    auto ran = run_statement(connection, sql, {now, order_id});
    if (!ran) return std::move(ran).failure();
    // A missing order also gives a count of 0, so it gets the refusal text rather than the
    // not-found text.
    if (connection.changes() != 1) return fail(std::string(refusal));
    // An empty object, which becomes the audit row's details.
    return wire::Json::object();
}

}  // namespace

Status counter_request_order_trash(const DatabaseState& state, CounterSession& session,
                                   std::string order_id, std::string reason) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    const std::string trimmed = trim_white_space(reason);
    // Trimming comes first, so a reason of only white space counts as empty.
    if (trimmed.empty()) return fail("Say why this bill should be trashed.");
    if (code_point_count(trimmed) > kMaxReasonCharacters) {
        return fail("Keep the reason within " + std::to_string(kMaxReasonCharacters) +
                    " characters.");
    }

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    storage::Connection& connection = transaction->connection();
    // The session was checked before the transaction opened; this count reads the account again
    // inside it, and anything but exactly one active row refuses.
    auto active = connection.query_integer(
        "SELECT COUNT(*) FROM counter_accounts WHERE id=? AND active=1", {account->account_id});
    if (!active) return fail(db_error_text(active.message()));
    if (*active != 1) return fail("Your session is no longer valid. Sign in again.");
    auto marks = read_trash_marks(connection, order_id);
    if (!marks) return std::move(marks).failure();
    if (!*marks) return fail(std::string(orders::kOrderNotFoundText));
    // Trashed is checked before requested, so an order that is both reports the trash. The order's
    // status is not checked, so a cancelled or collected order may be requested too.
    if ((*marks)->trashed) return fail(std::string(kAlreadyTrashedText));
    if ((*marks)->requested) {
        return fail("This order is already marked for the trash. The owner will review it.");
    }

    const std::string now = rfc3339_utc(clock_now());
    // The WHERE holds no condition on the request columns; it relies on the two checks above, read
    // in the same transaction.
    auto marked = run_statement(connection,
                                "UPDATE orders SET trash_requested_at=?,trash_requested_by=?,"
                                "trash_request_reason=?,updated_at=? WHERE id=?",
                                {now, account->account_id, trimmed, now, order_id});
    if (!marked) return std::move(marked).failure();
    auto audited = write_counter_audit(*transaction, account->account_id, "order_trash_requested",
                                       "order", order_id, wire::Json{{"reason", trimmed}}, now);
    if (!audited) return std::move(audited).failure();
    return commit_write(*transaction);
}

Status counter_trash_order(const DatabaseState& state, CounterSession& session,
                           std::string order_id) {
    return administer_trash(
        state, session, "move an order to the trash", order_id, "order_trashed",
        [&](storage::Connection& connection, const std::string& admin_id,
            const std::string& now) -> Result<wire::Json> {
            // Unlike restore and dismiss, this change reads the marks first, so a missing order
            // gets the not-found text. No pending request is needed.
            auto marks = read_trash_marks(connection, order_id);
            if (!marks) return std::move(marks).failure();
            if (!*marks) return fail(std::string(orders::kOrderNotFoundText));
            if ((*marks)->trashed) return fail(std::string(kAlreadyTrashedText));
            // The request columns stay as they were; the trash list reads trash_request_reason as
            // its reason.
            auto moved = run_statement(
                connection, "UPDATE orders SET trashed_at=?,trashed_by=?,updated_at=? WHERE id=?",
                {now, admin_id, now, order_id});
            if (!moved) return std::move(moved).failure();
            // The audit details keep the status the order had when it went to the trash.
            return wire::Json{{"status", (*marks)->status}};
        });
}

Status counter_restore_order(const DatabaseState& state, CounterSession& session,
                             std::string order_id) {
    return administer_trash(
        state, session, "restore an order from the trash", order_id, "order_restored",
        [&](storage::Connection& connection, const std::string&, const std::string& now) {
            // The request columns are cleared too, so a restored order does not come back into the
            // pending request list.
            return guarded_update(
                connection,
                "UPDATE orders SET trashed_at=NULL,trashed_by=NULL,trash_requested_at=NULL,"
                "trash_requested_by=NULL,trash_request_reason=NULL,updated_at=? WHERE id=? AND "
                "trashed_at IS NOT NULL",
                now, order_id, "This order is not in the trash.");
        });
}

Status counter_dismiss_trash_request(const DatabaseState& state, CounterSession& session,
                                     std::string order_id) {
    return administer_trash(
        state, session, "dismiss a trash request", order_id, "order_trash_request_dismissed",
        [&](storage::Connection& connection, const std::string&, const std::string& now) {
            // The guard looks only at trash_requested_at, not at trashed_at.
            return guarded_update(
                connection,
                "UPDATE orders SET trash_requested_at=NULL,trash_requested_by=NULL,"
                "trash_request_reason=NULL,updated_at=? WHERE id=? AND trash_requested_at IS "
                "NOT NULL",
                now, order_id, "This order has no pending trash request.");
        });
}

Result<std::vector<orders::TrashRequest>> counter_list_trash_requests(const DatabaseState& state,
                                                                      CounterSession& session) {
    auto read = begin_admin_read(state, session, "review trash requests");
    if (!read) return std::move(read).failure();
    // total_minor turns the stored amount into minor units, so 12.5 becomes 1250. The LEFT JOIN
    // keeps a request whose account row is gone, with an empty requested_by. Ties on the request
    // time fall back to the id, which keeps the order steady.
    auto rows = read->connection().query(
        "SELECT o.id,o.order_number,o.customer_name,CAST(ROUND(o.total_amount*100) AS INTEGER) "
        "AS total_minor,o.trash_request_reason AS reason,o.trash_requested_at AS requested_at,"
        "COALESCE(a.full_name,'') AS requested_by FROM orders o LEFT JOIN counter_accounts a ON "
        "a.id=o.trash_requested_by WHERE o.trashed_at IS NULL AND o.trash_requested_at IS NOT "
        "NULL ORDER BY o.trash_requested_at,o.id");
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_rows(*rows, orders::decode_trash_request_row);
}

Result<std::vector<orders::TrashedOrder>> counter_list_trashed_orders(const DatabaseState& state,
                                                                      CounterSession& session) {
    auto read = begin_admin_read(state, session, "see the trash");
    if (!read) return std::move(read).failure();
    // Newest trashed first, cut to kTrashListLimit. An order trashed without a request shows an
    // empty reason, and one whose trashing account row is gone shows an empty trashed_by.
    auto rows = read->connection().query(
        "SELECT o.id,o.order_number,o.customer_name,o.customer_phone,o.status,"
        "CAST(ROUND(o.total_amount*100) AS INTEGER) AS total_minor,o.received_at,o.trashed_at,"
        "COALESCE(a.full_name,'') AS trashed_by,COALESCE(o.trash_request_reason,'') AS reason "
        "FROM orders o LEFT JOIN counter_accounts a ON a.id=o.trashed_by WHERE o.trashed_at IS "
        "NOT NULL ORDER BY o.trashed_at DESC,o.id LIMIT ?",
        {kTrashListLimit});
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_rows(*rows, orders::decode_trashed_order_row);
}

}  // namespace tavoline
