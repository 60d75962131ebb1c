#pragma once
// counter_record_split_payment: one payment made partly in cash and partly by UPI, stored as two
// ordinary payment rows (cash first) tied by one request row, so that voids, the payment status
// and the reports treat each part on its own. Recorded once per request key.

#include <cstdint>
#include <optional>
#include <string>

#include "orders/order_detail.h"
#include "orders/payment_inputs.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline {

// The key, then both parts at least a paisa, then their sum within 64 bits; reads nothing.
Status validate_split_payment_input(const orders::RecordSplitPaymentInput& input);

// SHA-256 of the compact JSON ["split",cashMinor,upiMinor,reference-or-null], 64 hex digits.
std::string fingerprint_split_payment(const orders::RecordSplitPaymentInput& input);

// The sum, or "The split amount is too large." when adding the parts overflowed.
Result<std::int64_t> checked_split_amount(std::optional<std::int64_t> sum);

Result<orders::OrderDetail> record_split_payment(const DatabaseState& state,
                                                 CounterSession& session, SystemTime now,
                                                 const std::string& order_id,
                                                 const orders::RecordSplitPaymentInput& input);

Result<orders::OrderDetail> counter_record_split_payment(const DatabaseState& state,
                                                         CounterSession& session,
                                                         std::string order_id,
                                                         orders::RecordSplitPaymentInput input);

}  // namespace tavoline
