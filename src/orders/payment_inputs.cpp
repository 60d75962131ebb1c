/*
 * Reads the two payment inputs from JSON through field tables. Each entry pairs a camelCase key
 * with the member it fills and the reader for it, and only reference may be absent.
 */
#include "orders/payment_inputs.h"

#include "wire/record_reader.h"

namespace tavoline::orders {

Result<RecordPaymentInput> read_record_payment_input_argument(const wire::Json& value) {
    using R = RecordPaymentInput;
    // The table is a function-local static, so it is built on the first call and reused by every
    // later one.
    static const wire::RecordDescription<R> description{
        "RecordPaymentInput",
        {
            wire::required("amountMinor", &R::amount_minor, wire::read_i64),
            wire::required("method", &R::method, wire::read_text),
            wire::optional("reference", &R::reference, wire::read_text),
            wire::required("idempotencyKey", &R::idempotency_key, wire::read_text),
        }};
    return wire::read_record(description, value);
}

Result<RecordSplitPaymentInput> read_record_split_payment_input_argument(const wire::Json& value) {
    using R = RecordSplitPaymentInput;
    static const wire::RecordDescription<R> description{
        "RecordSplitPaymentInput",
        {
            wire::required("cashMinor", &R::cash_minor, wire::read_i64),
            wire::required("upiMinor", &R::upi_minor, wire::read_i64),
            wire::optional("reference", &R::reference, wire::read_text),
            wire::required("idempotencyKey", &R::idempotency_key, wire::read_text),
        }};
    return wire::read_record(description, value);
}

}  // namespace tavoline::orders
