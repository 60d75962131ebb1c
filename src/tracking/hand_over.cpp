/*
 * Hands the chosen order lines over inside one counter write transaction. It first checks the
 * order and the chosen lines, then finds the pieces of those lines still at the shop. If they are
 * the last ones, it requires the balance to be settled. It then marks the pieces as collected,
 * moves the order to collected when nothing remains, audits, commits and returns the order detail.
 */
#include "tracking/hand_over.h"

#include <limits>
#include <set>

#include "orders/order_replies.h"
#include "orders/payment_rows.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/clock.h"
#include "support/money.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline {

// Every read and write shares one transaction, so the balance check and the piece marks see the
// same state. Any failure returns before commit.
Result<orders::OrderDetail> hand_over_order_items(const DatabaseState& state,
                                                  CounterSession& session,
                                                  const std::string& order_id,
                                                  std::vector<std::string> item_ids) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    // An empty choice is refused before any transaction is opened.
    if (item_ids.empty()) return fail("Choose what the customer is taking.");

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    storage::Connection& connection = transaction->connection();

    // A trashed order is out of the shop's figures; nothing leaves it until it is restored.
    auto order = connection.query_first(
        "SELECT status,total_amount FROM orders WHERE id=? AND trashed_at IS NULL", {order_id});
    if (!order) return fail(db_error_text(order.message()));
    if (!*order) return fail(std::string(orders::kOrderNotFoundText));
    std::string status;
    double total_rupees = 0;
    auto read = wire::RowFields(**order)
                    .text("status", status)
                    .number("total_amount", total_rupees)
                    .status();
    if (!read) return std::move(read).failure();
    if (status == "cancelled") return fail("This order was cancelled. Nothing can be handed over.");

    // A set, so a line ID sent twice counts once.
    const std::set<std::string> chosen(item_ids.begin(), item_ids.end());
    auto lines = connection.query("SELECT id FROM order_items WHERE order_id=?", {order_id});
    if (!lines) return fail(db_error_text(lines.message()));
    std::set<std::string> order_lines;
    for (const auto& row : *lines) {
        std::string id;
        if (auto line = wire::RowFields(row).text("id", id).status(); !line) {
            return std::move(line).failure();
        }
        order_lines.insert(std::move(id));
    }
    // Line IDs are checked before the collected shortcut, so an unknown line is refused even on a
    // collected order.
    for (const auto& id : chosen) {
        if (!order_lines.contains(id)) return fail("That line is not on this bill.");
    }
    // Nothing more can leave a collected order; the dropped write changes nothing.
    if (status == "collected") return orders::detail_in_write(*transaction, order_id);

    // Pieces already matched at the collection stage have left; only the others count as still at
    // the shop.
    auto at_shop = connection.query(
        "SELECT op.id,op.order_item_id FROM order_pieces op WHERE op.order_id=? AND NOT "
        "EXISTS(SELECT 1 FROM piece_matches m WHERE m.piece_id=op.id AND m.stage='collection')",
        {order_id});
    if (!at_shop) return fail(db_error_text(at_shop.message()));
    std::vector<std::string> leaving;
    for (const auto& row : *at_shop) {
        std::string piece_id, item_id;
        auto piece =
            wire::RowFields(row).text("order_item_id", item_id).text("id", piece_id).status();
        if (!piece) return std::move(piece).failure();
        // Pieces of lines not chosen stay at the shop and keep the order open.
        if (chosen.contains(item_id)) leaving.push_back(std::move(piece_id));
    }

    const std::string now = rfc3339_utc(clock_now());
    // Example: three pieces at the shop and chosen lines holding all three gives true. With no
    // pieces at the shop at all, both sizes are zero and this is true too.
    const bool last_pieces = leaving.size() == at_shop->size();
    if (last_pieces) {
        auto paid = orders::sum_order_payments(connection, order_id);
        if (!paid) return std::move(paid).failure();
        // The total is converted to the same minor units as the paid sum. With total 150000 and
        // 100000 paid, 50000 is owed and the hand-over is refused; an exact or larger payment lets
        // it through.
        const std::int64_t total = paise_from_rupees(total_rupees);
        // A difference beyond 64 bits only comes from a damaged total; it is owed either way.
        const auto owed = checked_sub(total, *paid);
        if (!owed || *owed > 0) {
            // When the difference overflowed, the message shows the largest 64-bit amount.
            return fail("This order still has " +
                        format_rupees(owed.value_or(std::numeric_limits<std::int64_t>::max())) +
                        " to pay. Take the payment before the last items go.");
        }
    }

    for (const auto& piece_id : leaving) {
        // Each piece gets its own new match ID. OR IGNORE lets an existing conflicting row stand
        // instead of failing the whole hand-over.
        auto marked = run_statement(
            connection,
            "INSERT OR IGNORE INTO piece_matches(id,order_id,piece_id,stage,matched_by,"
            "matched_at) VALUES(?,?,?,'collection',?,?)",
            {new_uuid_text(), order_id, piece_id, account->account_id, now});
        if (!marked) return std::move(marked).failure();
    }
    if (last_pieces) {
        // Unlike collect_ready_order, this update does not require the order to be ready.
        auto collected = run_statement(
            connection, "UPDATE orders SET status='collected',updated_at=? WHERE id=?",
            {now, order_id});
        if (!collected) return std::move(collected).failure();
        // The order gets a collection request row under a fresh key, as it would after a keyed
        // collection.
        auto request = run_statement(connection,
                                     "INSERT OR IGNORE INTO counter_collection_requests(request_id,"
                                     "order_id,created_at) VALUES(?,?,?)",
                                     {new_uuid_text(), order_id, now});
        if (!request) return std::move(request).failure();
    }
    // The audit is written only when pieces actually moved; it records whether the order closed
    // and how many pieces left.
    if (!leaving.empty()) {
        wire::Json details = {{"collected", last_pieces},
                              {"pieces", static_cast<std::uint64_t>(leaving.size())}};
        auto audited = write_counter_audit(*transaction, account->account_id, "items_handed_over",
                                           "order", order_id, details, now);
        if (!audited) return std::move(audited).failure();
    }
    return orders::commit_with_detail(*transaction, order_id);
}

// The command-table entry point; the order ID arrives by value and is handed on by reference.
Result<orders::OrderDetail> counter_hand_over_items(const DatabaseState& state,
                                                    CounterSession& session, std::string order_id,
                                                    std::vector<std::string> item_ids) {
    return hand_over_order_items(state, session, order_id, std::move(item_ids));
}

}  // namespace tavoline
