#pragma once
// The processing status of an order, moved forward only, and the administrator's cancellation,
// which hands every live payment back (voids it), leaves the order unpaid and stops the print
// jobs still waiting.

#include <string>

#include "orders/order_detail.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Result<orders::OrderDetail> counter_update_order_status(const DatabaseState& state,
                                                        CounterSession& session,
                                                        std::string order_id, std::string status);

Result<orders::OrderDetail> counter_cancel_order(const DatabaseState& state,
                                                 CounterSession& session, std::string order_id,
                                                 std::string reason);

}  // namespace tavoline
