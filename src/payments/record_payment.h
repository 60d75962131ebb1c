/*
 * The single-payment command. record_payment takes the instant to record from its caller, and
 * counter_record_payment is the bound command and passes clock_now().
 */
#pragma once
// counter_record_payment: one payment against a saved order, recorded once per request key.

#include <string>

#include "orders/order_detail.h"
#include "orders/payment_inputs.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline {

// Checks the session and the input, and answers a repeated key from a reader. Then, in one write,
// it checks the key again, the order and its balance before recording a settlement payment and
// committing.
Result<orders::OrderDetail> record_payment(const DatabaseState& state, CounterSession& session,
                                           SystemTime now, const std::string& order_id,
                                           const orders::RecordPaymentInput& input);

Result<orders::OrderDetail> counter_record_payment(const DatabaseState& state,
                                                   CounterSession& session, std::string order_id,
                                                   orders::RecordPaymentInput input);

}  // namespace tavoline
