#pragma once
// counter_get_order and counter_get_order_pieces: one saved order for the detail screen, open to
// every signed-in account.

#include <optional>
#include <string>
#include <vector>

#include "orders/order_detail.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// None (the reply null) when no order has that id.
Result<std::optional<orders::OrderDetail>> counter_get_order(const DatabaseState& state,
                                                             CounterSession& session,
                                                             std::string order_id);

Result<std::vector<orders::OrderPiece>> counter_get_order_pieces(const DatabaseState& state,
                                                                 CounterSession& session,
                                                                 std::string order_id);

}  // namespace tavoline
