#pragma once
// Starting afresh: every order with everything hanging on it, and every customer, removed after a
// backup of the whole database, so the step can be undone by restoring that backup.

#include <string>

#include "orders/order_lists.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Result<orders::ClearAllOrdersResult> counter_clear_all_orders(const DatabaseState& state,
                                                              CounterSession& session,
                                                              std::string confirmation);

}  // namespace tavoline
