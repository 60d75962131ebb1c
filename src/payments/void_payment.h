#pragma once
// counter_void_payment: an administrator marks one payment of an order as voided, with a reason.
// The row stays, with its amount; it no longer counts towards what the order was paid, and the
// request row that recorded it stays too, so repeating that request records nothing again.

#include <string>

#include "orders/order_detail.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline {

Result<orders::OrderDetail> void_payment(const DatabaseState& state, CounterSession& session,
                                         SystemTime now, const std::string& order_id,
                                         const std::string& payment_id, const std::string& reason);

Result<orders::OrderDetail> counter_void_payment(const DatabaseState& state,
                                                 CounterSession& session, std::string order_id,
                                                 std::string payment_id, std::string reason);

}  // namespace tavoline
