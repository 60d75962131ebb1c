/*
 * Records a split payment as two settlement payment rows, cash then UPI, plus one request row
 * naming both, all in one counter write. The flow validates and fingerprints the input, answers
 * early from a reader if the key is already recorded, and then, inside the write, checks the key
 * again, the order and its balance. It then writes the rows, refreshes the payment status, writes
 * an audit entry and commits. A key taken by a single payment is refused here.
 */
#include "payments/split_payment.h"

#include "orders/keyed_payments.h"
#include "orders/payment_rows.h"
#include "orders/payment_vocabulary.h"
#include "payments/payment_order.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/writer_reads.h"
#include "support/digest.h"
#include "support/money.h"
#include "wire/json_writer.h"

namespace tavoline {
namespace {

// A split key is looked for in both request tables: first its own (a repeat, or other content
// under it), then the single payments', whose keys it may not take.
Result<orders::RequestKeyState> check_split_request_key(storage::Connection& connection,
                                                        const std::string& order_id,
                                                        const std::string& key,
                                                        const std::string& fingerprint) {
    // Whatever this finds about a stored split request is returned as final; single-payment keys
    // are checked only when it finds none.
    auto stored = orders::compare_stored_payment_request(
        connection, orders::PaymentRequestTable::split_payments, order_id, key, fingerprint);
    if (!stored) return std::move(stored).failure();
    if (*stored) return **stored;
    // This searches the single payments' request table by key alone, not by order, so a key used
    // for a single payment on any order is refused.
    auto single_uses = connection.query_integer(
        "SELECT COUNT(*) FROM counter_payment_requests WHERE request_id=?", {key});
    if (!single_uses) return fail(db_error_text(single_uses.message()));
    if (*single_uses >= 1) return fail(std::string(orders::kRequestKeyUsedText));
    return orders::RequestKeyState::New;
}

// Runs the same key check on a reader outside any write. Its answer is only early, because a write
// may record the key after this read.
Result<orders::RequestKeyState> early_split_key_answer(const DatabaseState& state,
                                                       const std::string& order_id,
                                                       const std::string& key,
                                                       const std::string& fingerprint) {
    auto read = begin_reader_read(state);
    if (!read) return std::move(read).failure();
    return check_split_request_key(read->connection(), order_id, key, fingerprint);
}

// Must run inside the caller's write transaction. Each failed step returns at once and the write
// is never committed, so no half-written split is kept.
Status write_split(CounterWriteTransaction& transaction, std::string_view actor,
                   const std::string& order_id, const orders::RecordSplitPaymentInput& input,
                   const std::string& fingerprint, const std::string& write_time) {
    storage::Connection& connection = transaction.connection();
    // Both rows carry the same reference, actor and write time, and the cash row is inserted
    // first.
    auto cash_id =
        orders::insert_payment_row(connection, {order_id, input.cash_minor, "cash", input.reference,
                                                orders::kSettlementPayment, actor, write_time});
    if (!cash_id) return std::move(cash_id).failure();
    auto upi_id =
        orders::insert_payment_row(connection, {order_id, input.upi_minor, "upi", input.reference,
                                                orders::kSettlementPayment, actor, write_time});
    if (!upi_id) return std::move(upi_id).failure();
    // The request row comes after both payment rows because it stores their ids; it is what later
    // sends of the same key find.
    auto request = run_statement(
        connection,
        "INSERT INTO counter_split_payment_requests(request_id,order_id,"
        "cash_payment_id,upi_payment_id,payload_hash,created_at) "
        "VALUES(?,?,?,?,?,?)",
        {input.idempotency_key, order_id, *cash_id, *upi_id, fingerprint, write_time});
    if (!request) return request;
    // Refreshed only after both rows exist, so the status counts the whole split; force_unpaid is
    // false because a payment never forces unpaid.
    auto status = orders::refresh_payment_status(connection, order_id, write_time, false);
    if (!status) return status;
    // The audit keeps each part's amount next to its payment id, so either part can be traced on
    // its own.
    wire::Json details = {{"cashMinor", input.cash_minor},
                          {"cashPaymentId", *cash_id},
                          {"upiMinor", input.upi_minor},
                          {"upiPaymentId", *upi_id}};
    return write_counter_audit(transaction, actor, "split_payment_recorded", "order", order_id,
                               details, write_time);
}

}  // namespace

// Turns checked_add's empty result (an overflow) into a refusal. Example: cash 3000 and UPI 2000
// give 5000, while cash at the int64 maximum plus UPI 1 fails.
Result<std::int64_t> checked_split_amount(std::optional<std::int64_t> sum) {
    if (!sum) return fail("The split amount is too large.");
    return *sum;
}

Status validate_split_payment_input(const orders::RecordSplitPaymentInput& input) {
    if (!orders::acceptable_request_key(input.idempotency_key)) {
        return fail("A payment submission key is required.");
    }
    // A zero part is refused just as a negative one is.
    if (input.cash_minor < 1 || input.upi_minor < 1) {
        return fail("Enter a positive Cash amount and a positive UPI amount.");
    }
    // The sum itself is dropped here; before the write, only an overflow matters.
    auto sum = checked_split_amount(checked_add(input.cash_minor, input.upi_minor));
    if (!sum) return std::move(sum).failure();
    return orders::check_payment_reference(input.reference);
}

// The key is not part of the fingerprint. The same amounts and reference give the same fingerprint
// under any key, and any change to an amount or the reference changes it.
std::string fingerprint_split_payment(const orders::RecordSplitPaymentInput& input) {
    wire::JsonWriter writer;
    writer.begin_array().value("split").value(input.cash_minor).value(input.upi_minor);
    writer.value(input.reference).end_array();
    return sha256_hex(writer.text());
}

Result<orders::OrderDetail> record_split_payment(const DatabaseState& state,
                                                 CounterSession& session, SystemTime now,
                                                 const std::string& order_id,
                                                 const orders::RecordSplitPaymentInput& input) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    if (auto valid = validate_split_payment_input(input); !valid) {
        return std::move(valid).failure();
    }
    const std::string fingerprint = fingerprint_split_payment(input);
    if (auto pools = require_database(state); !pools) return std::move(pools).failure();
    const std::string& key = input.idempotency_key;

    // A New answer falls through to the write; only AlreadyRecorded returns here, with the order
    // as it stands now.
    auto early = early_split_key_answer(state, order_id, key, fingerprint);
    if (!early) return std::move(early).failure();
    if (*early == orders::RequestKeyState::AlreadyRecorded)
        return orders::current_detail(state, order_id);

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    storage::Connection& connection = transaction->connection();
    // Decides: a send of the same key may have recorded since the look-up above.
    auto key_state = check_split_request_key(connection, order_id, key, fingerprint);
    if (!key_state) return std::move(key_state).failure();
    // Nothing has been written; the detail is read inside the write, and the uncommitted write is
    // then dropped.
    if (*key_state == orders::RequestKeyState::AlreadyRecorded) {
        return orders::detail_in_write(*transaction, order_id);
    }

    // Unlike a single payment, a split is refused on an order in the trash.
    auto order = read_payable_order(connection, order_id);
    if (!order) return std::move(order).failure();
    if (!*order) return fail(std::string(orders::kOrderNotFoundText));
    // Cancelled is checked before trashed, so a cancelled order that is also trashed gets the
    // cancelled text.
    if ((*order)->status == "cancelled") return fail(std::string(kCancelledOrderText));
    if ((*order)->trashed) return fail("Payments cannot be added to a trashed order.");
    // Example: a total of 100000 paise with 40000 paid live leaves 60000. Cash 30000 plus UPI
    // 30000 passes, while cash 30000 plus UPI 30001 is refused.
    auto balance = outstanding_balance(connection, order_id, (*order)->total_minor);
    if (!balance) return std::move(balance).failure();
    // The sum is computed again even though validation checked it, because this comparison needs
    // its value.
    auto split_sum = checked_split_amount(checked_add(input.cash_minor, input.upi_minor));
    if (!split_sum) return std::move(split_sum).failure();
    if (*split_sum > *balance) {
        return fail("The split payment cannot exceed the outstanding balance.");
    }

    // One time text is used for both payment rows, the request row, the status update and the
    // audit entry of this split.
    const std::string write_time = rfc3339_utc(now);
    auto written =
        write_split(*transaction, account->account_id, order_id, input, fingerprint, write_time);
    if (!written) return std::move(written).failure();
    return orders::commit_with_detail(*transaction, order_id);
}

Result<orders::OrderDetail> counter_record_split_payment(const DatabaseState& state,
                                                         CounterSession& session,
                                                         std::string order_id,
                                                         orders::RecordSplitPaymentInput input) {
    // The bound command; it only supplies the current clock time.
    return record_split_payment(state, session, clock_now(), order_id, input);
}

}  // namespace tavoline
