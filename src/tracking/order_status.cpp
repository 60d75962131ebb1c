/*
 * Moves an order forward through the open statuses, and cancels an order. Both functions read the
 * current status inside the counter write transaction and refuse any change that status does not
 * allow. They write the change and an audit row under one shared timestamp and end through
 * orders::commit_with_detail, whose result is the order detail returned. A status update needs
 * only a live session. A cancellation needs an administrator, checked once before the transaction
 * opens and again inside it.
 */
#include "tracking/order_status.h"

#include <optional>
#include <string_view>

#include "orders/order_replies.h"
#include "orders/order_statuses.h"
#include "orders/payment_rows.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/clock.h"
#include "support/unicode_text.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

// A status's place in the forward order. `collected` and `cancelled` have none: they end an order
// and are reached only through hand-over, collection and cancellation.
std::optional<std::size_t> place_of(std::string_view status) {
    // A linear scan over orders::kOpenStatuses: the index is the status's place, so the table's
    // order is the forward order.
    for (std::size_t i = 0; i < orders::kOpenStatuses.size(); ++i) {
        if (orders::kOpenStatuses[i] == status) return i;
    }
    // Any text not in the table has no place, including "collected" and "cancelled".
    return std::nullopt;
}

constexpr std::string_view kCancelPhrase = "cancel an order";

// Gives an empty optional when no order has this id, and a failure only when the query or the
// column read fails.
Result<std::optional<std::string>> read_status(storage::Connection& connection,
                                               const std::string& order_id) {
    auto row = connection.query_first("SELECT status FROM orders WHERE id=?", {order_id});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return std::optional<std::string>();
    std::string status;
    if (auto read = wire::RowFields(**row).text("status", status).status(); !read) {
        return std::move(read).failure();
    }
    return std::optional<std::string>(std::move(status));
}

}  // namespace

Result<orders::OrderDetail> counter_update_order_status(const DatabaseState& state,
                                                        CounterSession& session,
                                                        std::string order_id, std::string status) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    auto requested = place_of(status);
    // Place 0 is refused as a target along with unknown words, because every move must end at a
    // higher place than it started.
    if (!requested || *requested == 0) return fail("Choose a valid processing status.");

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    storage::Connection& connection = transaction->connection();
    auto present = read_status(connection, order_id);
    if (!present) return std::move(present).failure();
    if (!*present) return fail(std::string(orders::kOrderNotFoundText));
    // The check is strictly forward but not step by step: from place 1, a request for place 3
    // passes, while a request for place 1 or 0 is refused. An order whose status has no place
    // cannot move at all.
    auto from = place_of(**present);
    if (!from || *from >= *requested) {
        return fail("Order cannot move from " + **present + " to " + status + ".");
    }

    // One timestamp serves the row's updated_at and the audit row, so both record the same moment.
    const std::string now = rfc3339_utc(clock_now());
    auto moved = run_statement(connection, "UPDATE orders SET status=?,updated_at=? WHERE id=?",
                               {status, now, order_id});
    if (!moved) return std::move(moved).failure();
    auto audited = write_counter_audit_bare(*transaction, account->account_id,
                                            "order_status_changed", "order", order_id, now);
    if (!audited) return std::move(audited).failure();
    return orders::commit_with_detail(*transaction, order_id);
}

Result<orders::OrderDetail> counter_cancel_order(const DatabaseState& state,
                                                 CounterSession& session, std::string order_id,
                                                 std::string reason) {
    auto admin = require_admin(state, session, kCancelPhrase);
    if (!admin) return std::move(admin).failure();
    // The length is counted in code points after trimming, so "  ab  " fails while three accented
    // letters pass.
    const std::string trimmed = trim_white_space(reason);
    const std::size_t length = code_point_count(trimmed);
    if (length < 3 || length > 200) return fail("Give a reason of 3 to 200 characters.");

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    auto still_admin = require_active_admin(*transaction, session, kCancelPhrase);
    if (!still_admin) return std::move(still_admin).failure();
    storage::Connection& connection = transaction->connection();
    auto present = read_status(connection, order_id);
    if (!present) return std::move(present).failure();
    if (!*present) return fail(std::string(orders::kOrderNotFoundText));
    // Every other status can be cancelled, whether open or not in the table.
    if (**present == "collected") return fail("A collected order cannot be cancelled.");
    if (**present == "cancelled") return fail("This order is already cancelled.");

    const std::string now = rfc3339_utc(clock_now());
    // Read before the UPDATE below voids the payments; the sum goes into the audit details as
    // refundMinor.
    auto refund = orders::sum_order_payments(connection, order_id);
    if (!refund) return std::move(refund).failure();
    const std::string& actor = still_admin->account_id;
    // Only payments not yet voided are stamped, so an earlier void keeps its own time, actor and
    // reason.
    auto voided = run_statement(connection,
                                "UPDATE payments SET voided_at=?,voided_by=?,void_reason=?,"
                                "updated_at=? WHERE order_id=? AND voided_at IS NULL",
                                {now, actor, trimmed, now, order_id});
    if (!voided) return std::move(voided).failure();
    auto cancelled =
        run_statement(connection, "UPDATE orders SET status='cancelled',updated_at=? WHERE id=?",
                      {now, order_id});
    if (!cancelled) return std::move(cancelled).failure();
    // Once the payments are voided and the status is set, the order's payment status is worked out
    // again.
    auto unpaid = orders::refresh_payment_status(connection, order_id, now, true);
    if (!unpaid) return std::move(unpaid).failure();
    // Only jobs still pending are failed; jobs in any other state keep theirs.
    auto jobs = run_statement(connection,
                              "UPDATE print_jobs SET state='failed',last_error='The order was "
                              "cancelled.',updated_at=? WHERE order_id=? AND state='pending'",
                              {now, order_id});
    if (!jobs) return std::move(jobs).failure();

    // previousStatus keeps the status the order had, since the row now reads "cancelled".
    wire::Json details = {
        {"previousStatus", **present}, {"reason", trimmed}, {"refundMinor", *refund}};
    auto audited = write_counter_audit(*transaction, actor, "order_cancelled", "order", order_id,
                                       details, now);
    if (!audited) return std::move(audited).failure();
    return orders::commit_with_detail(*transaction, order_id);
}

}  // namespace tavoline
