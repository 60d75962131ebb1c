#pragma once
// Collecting a ready order in one step under the caller's request key: an optional settlement
// payment, nothing left to pay, every piece confirmed by the collection checklist, then the
// order collected. A repeated key answers the order as it stands and changes nothing.

#include <optional>
#include <string>
#include <vector>

#include "orders/order_detail.h"
#include "orders/payment_inputs.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Result<orders::OrderDetail> collect_ready_order(
    const DatabaseState& state, CounterSession& session, const std::string& order_id,
    std::vector<std::string> piece_ids, const std::string& request_id,
    const std::optional<orders::RecordPaymentInput>& payment);

Result<orders::OrderDetail> counter_collect_order(
    const DatabaseState& state, CounterSession& session, std::string order_id,
    std::vector<std::string> piece_ids, std::string request_id,
    std::optional<orders::RecordPaymentInput> payment);

}  // namespace tavoline
