/*
 * Reads the single and split payment arguments from JSON, each through a field table built once in
 * a function-local static. Amounts are read as 64-bit integers, the reference is the only optional
 * field, and the method and idempotency key are required text.
 */
#include "records/payment_inputs.h"

#include "records/record_reader.h"

namespace tavoline::records {

// A missing required key or a wrong type fails the read, as done by read_record with this table;
// the value of the amount is not checked here.
Result<RecordPaymentInput> read_record_payment_input_argument(const Json& value) {
    using R = RecordPaymentInput;
    static const RecordSpec<R> spec{"RecordPaymentInput",
                                    {
                                        required("amountMinor", &R::amount_minor, read_i64),
                                        required("method", &R::method, read_text),
                                        optional("reference", &R::reference, read_text),
                                        required("idempotencyKey", &R::idempotency_key, read_text),
                                    }};
    return read_record(spec, value);
}

// The cash and UPI parts are both required, even when one of them is zero; no rule on their sum or
// sign is applied in this reader.
Result<RecordSplitPaymentInput> read_record_split_payment_input_argument(const Json& value) {
    using R = RecordSplitPaymentInput;
    static const RecordSpec<R> spec{"RecordSplitPaymentInput",
                                    {
                                        required("cashMinor", &R::cash_minor, read_i64),
                                        required("upiMinor", &R::upi_minor, read_i64),
                                        optional("reference", &R::reference, read_text),
                                        required("idempotencyKey", &R::idempotency_key, read_text),
                                    }};
    return read_record(spec, value);
}

}  // namespace tavoline::records
