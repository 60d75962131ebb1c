#pragma once
// The trash: an order leaves the shop's lists and figures without losing anything. Anyone still
// active may ask for it with a reason; only an administrator moves an order in or out, or
// dismisses a request.

#include <string>
#include <vector>

#include "orders/order_lists.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Status counter_request_order_trash(const DatabaseState& state, CounterSession& session,
                                   std::string order_id, std::string reason);
Status counter_trash_order(const DatabaseState& state, CounterSession& session,
                           std::string order_id);
Status counter_restore_order(const DatabaseState& state, CounterSession& session,
                             std::string order_id);
Status counter_dismiss_trash_request(const DatabaseState& state, CounterSession& session,
                                     std::string order_id);

// Pending requests, oldest first, without a limit.
Result<std::vector<orders::TrashRequest>> counter_list_trash_requests(const DatabaseState& state,
                                                                      CounterSession& session);
// The 200 most recently trashed orders.
Result<std::vector<orders::TrashedOrder>> counter_list_trashed_orders(const DatabaseState& state,
                                                                      CounterSession& session);

}  // namespace tavoline
