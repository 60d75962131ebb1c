#pragma once
// Handing garments over, line by line: every piece of the chosen lines still at the shop is
// marked as gone, and when that takes the order's last pieces the order is collected -- never
// while money is still owed on it. Earlier pieces may leave with a balance open.

#include <string>
#include <vector>

#include "orders/order_detail.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Result<orders::OrderDetail> hand_over_order_items(const DatabaseState& state,
                                                  CounterSession& session,
                                                  const std::string& order_id,
                                                  std::vector<std::string> item_ids);

Result<orders::OrderDetail> counter_hand_over_items(const DatabaseState& state,
                                                    CounterSession& session, std::string order_id,
                                                    std::vector<std::string> item_ids);

}  // namespace tavoline
