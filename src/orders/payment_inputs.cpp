#include "orders/payment_inputs.h"

#include "wire/record_reader.h"

namespace tavoline::records {

Result<RecordPaymentInput> read_record_payment_input_argument(const Json& value) {
    using R = RecordPaymentInput;
    static const RecordDescription<R> description{
        "RecordPaymentInput",
        {
            required("amountMinor", &R::amount_minor, read_i64),
            required("method", &R::method, read_text),
            optional("reference", &R::reference, read_text),
            required("idempotencyKey", &R::idempotency_key, read_text),
        }};
    return read_record(description, value);
}

Result<RecordSplitPaymentInput> read_record_split_payment_input_argument(const Json& value) {
    using R = RecordSplitPaymentInput;
    static const RecordDescription<R> description{
        "RecordSplitPaymentInput",
        {
            required("cashMinor", &R::cash_minor, read_i64),
            required("upiMinor", &R::upi_minor, read_i64),
            optional("reference", &R::reference, read_text),
            required("idempotencyKey", &R::idempotency_key, read_text),
        }};
    return read_record(description, value);
}

}  // namespace tavoline::records
