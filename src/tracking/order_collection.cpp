/*
 * Collects a ready order in full, keyed by a client request key so a repeated send is answered
 * without a second collection. It first checks the key through a reader, then again inside a
 * counter write transaction. Next it optionally records a settlement payment and requires the
 * balance to be zero. It then confirms every piece at the collection stage and moves the order
 * from ready to collected, storing the key in the same transaction.
 */
#include "tracking/order_collection.h"

#include <limits>

#include "orders/keyed_payments.h"
#include "orders/order_replies.h"
#include "orders/payment_rows.h"
#include "orders/payment_vocabulary.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/writer_reads.h"
#include "support/clock.h"
#include "support/money.h"
#include "tracking/piece_checklist.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

// The same look-up serves the early read and the check inside the write transaction.
constexpr const char* kRequestLookupSql =
    "SELECT order_id FROM counter_collection_requests WHERE request_id=?";

// The order a stored key belongs to; none for a new key.
Result<std::optional<std::string>> stored_key_order(storage::Connection& connection,
                                                    const std::string& request_id) {
    auto row = connection.query_first(kRequestLookupSql, {request_id});
    if (!row) return fail(db_error_text(row.message()));
    // No row means the key has never been used.
    if (!*row) return std::optional<std::string>();
    std::string order_id;
    if (auto read = wire::RowFields(**row).text("order_id", order_id).status(); !read) {
        return std::move(read).failure();
    }
    return std::optional<std::string>(std::move(order_id));
}

// A key already used for one order is refused for any other instead of replaying that order's
// answer.
Status key_belongs_to(const std::string& stored_order, const std::string& order_id) {
    if (stored_order != order_id) return fail("Collection request key belongs to another order.");
    return done();
}

// Example: total 150000 and paid 120000 leave 30000. A difference beyond 64 bits yields the
// largest value, which the final balance check refuses.
std::int64_t outstanding(std::int64_t total, std::int64_t paid) {
    return checked_sub(total, paid).value_or(std::numeric_limits<std::int64_t>::max());
}

}  // namespace

Result<orders::OrderDetail> collect_ready_order(
    const DatabaseState& state, CounterSession& session, const std::string& order_id,
    std::vector<std::string> piece_ids, const std::string& request_id,
    const std::optional<orders::RecordPaymentInput>& payment) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    // The key must be acceptable before anything is read, since the replay check depends on it.
    if (!orders::acceptable_request_key(request_id)) {
        return fail("A collection submission key is required.");
    }

    // A repeat is answered before any write is asked for, so it still answers while a restore
    // is staged.
    std::optional<std::string> early;
    {
        // The reader lease lives only inside this block, so it is released before the write
        // transaction begins.
        auto lease = borrow_reader(state);
        if (!lease) return std::move(lease).failure();
        auto stored = stored_key_order(lease->get(), request_id);
        if (!stored) return std::move(stored).failure();
        early = std::move(*stored);
    }
    if (early) {
        if (auto same = key_belongs_to(*early, order_id); !same) return std::move(same).failure();
        // A repeat returns the order as it stands now and writes nothing.
        return orders::current_detail(state, order_id);
    }

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    storage::Connection& connection = transaction->connection();
    // Two sends of one key may both have passed the look-up above; the second finds the first's
    // row here and writes nothing.
    auto stored = stored_key_order(connection, request_id);
    if (!stored) return std::move(stored).failure();
    if (*stored) {
        if (auto same = key_belongs_to(**stored, order_id); !same) return std::move(same).failure();
        return orders::detail_in_write(*transaction, order_id);
    }

    // This read also finds trashed orders; their trashed mark matters only when a payment comes
    // with the request.
    auto order = connection.query_first(
        "SELECT status,total_amount,trashed_at FROM orders WHERE id=?", {order_id});
    if (!order) return fail(db_error_text(order.message()));
    if (!*order) return fail(std::string(orders::kOrderNotFoundText));
    std::string status;
    double total_rupees = 0;
    std::optional<std::string> trashed_at;
    auto read = wire::RowFields(**order)
                    .text("status", status)
                    .number("total_amount", total_rupees)
                    .optional_text("trashed_at", trashed_at)
                    .status();
    if (!read) return std::move(read).failure();
    // Any other status is refused, including an order already collected through this path under a
    // different key.
    if (status != "ready") return fail("Only ready orders can be collected.");
    const std::int64_t total = paise_from_rupees(total_rupees);
    const std::string now = rfc3339_utc(clock_now());

    if (payment) {
        // Without a payment, the trashed mark is not checked on this path.
        if (auto valid = orders::validate_payment_input(*payment); !valid) {
            return std::move(valid).failure();
        }
        // No payment path takes money for an order out of the shop's figures.
        if (trashed_at) return fail("Payments cannot be added to a trashed order.");
        const std::string fingerprint = orders::fingerprint_payment_submission(*payment);
        auto key_state = orders::check_payment_request_key(connection, order_id,
                                                           payment->idempotency_key, fingerprint);
        if (!key_state) return std::move(key_state).failure();
        // Only a new key records money. In any other accepted state the payment is taken as
        // already recorded, and the balance check below still applies.
        if (*key_state == orders::RequestKeyState::New) {
            auto paid = orders::sum_order_payments(connection, order_id);
            if (!paid) return std::move(paid).failure();
            // Example: total 150000 with 100000 paid refuses a payment of 60000 and accepts 50000.
            if (payment->amount_minor > outstanding(total, *paid)) {
                return fail("Payment cannot exceed the outstanding balance.");
            }
            auto recorded =
                orders::record_keyed_payment(*transaction, account->account_id, order_id, *payment,
                                             fingerprint, orders::kSettlementPayment, now);
            if (!recorded) return std::move(recorded).failure();
        }
    }

    // Summed again so that a payment recorded just above counts toward the balance.
    auto paid = orders::sum_order_payments(connection, order_id);
    if (!paid) return std::move(paid).failure();
    if (const std::int64_t owed = outstanding(total, *paid); owed > 0) {
        return fail("This order still has " + format_rupees(owed) +
                    " to pay. Record the payment before handing over the garments.");
    }

    // The pieces the client confirmed are matched at the collection stage. The order goes on only
    // when that leaves every piece confirmed.
    auto checklist = match_piece_checklist(*transaction, account->account_id, order_id,
                                           "collection", std::move(piece_ids));
    if (!checklist) return std::move(checklist).failure();
    if (!checklist->complete) {
        return fail("Every order piece must be confirmed for collection first.");
    }

    // The status guard plus the row count catches an order whose status changed between the read
    // above and this update.
    auto moved = run_statement(
        connection,
        "UPDATE orders SET status='collected',updated_at=? WHERE id=? AND status='ready'",
        {now, order_id});
    if (!moved) return std::move(moved).failure();
    if (connection.changes() != 1) {
        return fail("The order changed while it was being collected. Try again.");
    }
    // A plain insert is enough because the key was found absent inside this same transaction. It
    // ties the key to the order for later repeats.
    auto request = run_statement(connection,
                                 "INSERT INTO counter_collection_requests(request_id,order_id,"
                                 "created_at) VALUES(?,?,?)",
                                 {request_id, order_id, now});
    if (!request) return std::move(request).failure();
    auto audited = write_counter_audit_bare(*transaction, account->account_id, "order_collected",
                                            "order", order_id, now);
    if (!audited) return std::move(audited).failure();
    return orders::commit_with_detail(*transaction, order_id);
}

// The command-table entry point; the arguments arrive by value and are handed on.
Result<orders::OrderDetail> counter_collect_order(
    const DatabaseState& state, CounterSession& session, std::string order_id,
    std::vector<std::string> piece_ids, std::string request_id,
    std::optional<orders::RecordPaymentInput> payment) {
    return collect_ready_order(state, session, order_id, std::move(piece_ids), request_id, payment);
}

}  // namespace tavoline
