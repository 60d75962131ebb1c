#include "payments/record_payment.h"

#include "orders/keyed_payments.h"
#include "orders/payment_vocabulary.h"
#include "payments/payment_order.h"
#include "session/session_checks.h"
#include "storage/writer_reads.h"

namespace tavoline {
namespace {

// The look-up before the write: a repeat is answered without opening a write at all. It only
// answers early; the check inside the write decides.
Result<std::optional<orders::RequestKeyState>> early_key_answer(const DatabaseState& state,
                                                                const std::string& order_id,
                                                                const std::string& key,
                                                                const std::string& fingerprint) {
    auto lease = borrow_reader(state);
    if (!lease) return std::move(lease).failure();
    return orders::compare_stored_payment_request(
        lease->get(), orders::PaymentRequestTable::single_payments, order_id, key, fingerprint);
}

}  // namespace

Result<orders::OrderDetail> record_payment(const DatabaseState& state, CounterSession& session,
                                           SystemTime now, const std::string& order_id,
                                           const orders::RecordPaymentInput& input) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    if (auto valid = orders::validate_payment_input(input); !valid)
        return std::move(valid).failure();
    const std::string fingerprint = orders::fingerprint_payment_submission(input);
    if (auto pools = require_database(state); !pools) return std::move(pools).failure();

    auto early = early_key_answer(state, order_id, input.idempotency_key, fingerprint);
    if (!early) return std::move(early).failure();
    if (*early) return orders::current_detail(state, order_id);

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    storage::Connection& connection = transaction->connection();
    // Two sends of one key may both have passed the look-up above; the first to get the writer
    // records, and the second finds its request row here.
    auto key_state =
        orders::check_payment_request_key(connection, order_id, input.idempotency_key, fingerprint);
    if (!key_state) return std::move(key_state).failure();
    if (*key_state == orders::RequestKeyState::AlreadyRecorded) {
        // Nothing was written: the write is read from and then dropped, which rolls it back.
        return orders::detail_in_write(*transaction, order_id);
    }

    // An order in the trash still takes a single payment; only a cancelled one refuses it.
    auto order = read_payable_order(connection, order_id);
    if (!order) return std::move(order).failure();
    if (!*order) return fail(std::string(orders::kOrderNotFoundText));
    if ((*order)->status == "cancelled") return fail(std::string(kCancelledOrderText));
    auto balance = outstanding_balance(connection, order_id, (*order)->total_minor);
    if (!balance) return std::move(balance).failure();
    if (input.amount_minor > *balance)
        return fail("Payment cannot exceed the outstanding balance.");

    const std::string write_time = rfc3339_utc(now);
    auto recorded =
        orders::record_keyed_payment(*transaction, account->account_id, order_id, input,
                                     fingerprint, orders::kSettlementPayment, write_time);
    if (!recorded) return std::move(recorded).failure();
    return orders::commit_with_detail(*transaction, order_id);
}

Result<orders::OrderDetail> counter_record_payment(const DatabaseState& state,
                                                   CounterSession& session, std::string order_id,
                                                   orders::RecordPaymentInput input) {
    return record_payment(state, session, clock_now(), order_id, input);
}

}  // namespace tavoline
