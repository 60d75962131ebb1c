#pragma once
// A payment recorded against a saved order, whole or split between cash and UPI.

#include <cstdint>
#include <optional>
#include <string>

#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline::orders {

struct RecordPaymentInput {
    std::int64_t amount_minor = 0;
    std::string method;
    std::optional<std::string> reference;
    std::string idempotency_key;
};

struct RecordSplitPaymentInput {
    std::int64_t cash_minor = 0;
    std::int64_t upi_minor = 0;
    std::optional<std::string> reference;
    std::string idempotency_key;
};

// The `input` of counter_record_payment and the `payment` of counter_collect_order (where an
// absent or null argument means no payment before this reader is reached).
Result<RecordPaymentInput> read_record_payment_input_argument(const wire::Json& value);
Result<RecordSplitPaymentInput> read_record_split_payment_input_argument(const wire::Json& value);

}  // namespace tavoline::orders
