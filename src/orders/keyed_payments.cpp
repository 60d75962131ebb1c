/*
 * Records a counter payment at most once per submission key. validate_payment_input checks the
 * key, amount, method and reference length. fingerprint_payment_submission hashes the amount,
 * method and reference. check_payment_request_key refuses a key already used for a split payment,
 * then compares any stored single-payment request for that key. The same order and fingerprint
 * mean AlreadyRecorded, a difference is refused, and no row means New. record_keyed_payment
 * inserts the payment and its request row, refreshes the order's payment status and writes the
 * audit, all on the caller's transaction, without committing.
 */
#include "orders/keyed_payments.h"

#include "orders/payment_rows.h"
#include "orders/payment_vocabulary.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "storage/database_error.h"
#include "support/digest.h"
#include "support/unicode_text.h"
#include "support/utf8.h"
#include "wire/json_writer.h"
#include "wire/row_fields.h"

namespace tavoline::orders {

bool acceptable_request_key(std::string_view key) {
    // The emptiness test uses the trimmed key, while the size limit counts the bytes of the key as
    // given.
    return !trim_white_space(key).empty() && key.size() <= kMaxRequestKeyBytes;
}

Status check_payment_reference(const std::optional<std::string>& reference) {
    // An absent reference passes; a present one is counted in Unicode scalar values, not bytes.
    if (reference && utf8_char_count(*reference) > kMaxPaymentReferenceChars) {
        return fail("Payment reference must be " + std::to_string(kMaxPaymentReferenceChars) +
                    " characters or fewer.");
    }
    return done();
}

Status validate_payment_input(const orders::RecordPaymentInput& input) {
    if (!acceptable_request_key(input.idempotency_key)) {
        return fail("A payment submission key is required.");
    }
    // The amount is whole paise and must be at least 1, and the method must be one that
    // is_payment_method accepts.
    if (input.amount_minor < 1 || !is_payment_method(input.method)) {
        return fail("Enter a positive whole-paise payment and a valid method.");
    }
    return check_payment_reference(input.reference);
}

std::string fingerprint_payment_submission(const orders::RecordPaymentInput& input) {
    wire::JsonWriter writer;
    // The key is not part of the fingerprint, so a retry with the same key and the same amount,
    // method and reference yields the same hash.
    writer.begin_array().value(input.amount_minor).value(input.method).value(input.reference);
    writer.end_array();
    return sha256_hex(writer.text());
}

Result<std::optional<RequestKeyState>> compare_stored_payment_request(
    storage::Connection& connection, PaymentRequestTable table, std::string_view order_id,
    std::string_view key, std::string_view fingerprint) {
    // Fixed texts: the table is chosen here, never from the caller's input.
    const char* sql = table == PaymentRequestTable::single_payments
                          ? "SELECT order_id,payload_hash FROM counter_payment_requests "
                            "WHERE request_id=?"
                          : "SELECT order_id,payload_hash FROM counter_split_payment_requests "
                            "WHERE request_id=?";
    auto row = connection.query_first(sql, {key});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return std::optional<RequestKeyState>();
    std::string stored_order, stored_hash;
    auto read = wire::RowFields(**row)
                    .text("order_id", stored_order)
                    .text("payload_hash", stored_hash)
                    .status();
    if (!read) return std::move(read).failure();
    // A key already stored for another order, or with another payload, is refused with the same
    // message as a key used for a split payment.
    if (stored_order != order_id || stored_hash != fingerprint) {
        return fail(std::string(kRequestKeyUsedText));
    }
    // The same key, order and payload mean this submission is a retry of a payment already stored.
    return std::optional<RequestKeyState>(RequestKeyState::AlreadyRecorded);
}

Result<RequestKeyState> check_payment_request_key(storage::Connection& transaction,
                                                  std::string_view order_id, std::string_view key,
                                                  std::string_view fingerprint) {
    auto split_uses = transaction.query_integer(
        "SELECT COUNT(*) FROM counter_split_payment_requests WHERE request_id=?", {key});
    if (!split_uses) return fail(db_error_text(split_uses.message()));
    // Single and split payments share one key space, so a key found among split requests is
    // refused even for the same order.
    if (*split_uses >= 1) return fail(std::string(kRequestKeyUsedText));
    auto stored = compare_stored_payment_request(transaction, PaymentRequestTable::single_payments,
                                                 order_id, key, fingerprint);
    if (!stored) return std::move(stored).failure();
    return stored->value_or(RequestKeyState::New);
}

Status record_keyed_payment(CounterWriteTransaction& transaction, std::string_view actor,
                            std::string_view order_id, const orders::RecordPaymentInput& input,
                            std::string_view fingerprint, std::string_view kind,
                            std::string_view write_time) {
    storage::Connection& connection = transaction.connection();
    // The payment row is inserted first because the request row stores its id.
    auto payment_id = orders::insert_payment_row(
        connection,
        {order_id, input.amount_minor, input.method, input.reference, kind, actor, write_time});
    if (!payment_id) return std::move(payment_id).failure();
    auto request =
        run_statement(connection,
                      "INSERT INTO counter_payment_requests(request_id,order_id,"
                      "payment_id,payload_hash,created_at) VALUES(?,?,?,?,?)",
                      {input.idempotency_key, order_id, *payment_id, fingerprint, write_time});
    if (!request) return request;
    // The order's payment status is recomputed only after the new payment row exists.
    auto status = orders::refresh_payment_status(connection, order_id, write_time, false);
    if (!status) return status;
    // Only the audit row is written here; committing is left to the caller, so payment, request
    // row, status and audit land together.
    return write_counter_audit_bare(transaction, actor, "payment_recorded", "order", order_id,
                                    write_time);
}

}  // namespace tavoline::orders
