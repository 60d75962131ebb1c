#pragma once
// One saved order in full, as every order-changing command answers it and counter_get_order
// shows it. Reads only; it never looks at the trash mark.

#include <optional>
#include <string_view>
#include <vector>

#include "orders/order_detail.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::orders {

// On a connection the caller holds: borrowed, or its own open write (whose changes it then
// sees, so a command can build its reply before it commits). None when no order has that id.
Result<std::optional<orders::OrderDetail>> read_order_detail(storage::Connection& connection,
                                                             std::string_view order_id);

// In one read transaction of its own on a read-only connection, so its several statements see one
// committed state; for a command's reply after its write committed, or when it wrote nothing.
// Never call it while holding a read-only connection. The id is used as given, untrimmed.
Result<std::optional<orders::OrderDetail>> load_order_detail(const DatabaseState& state,
                                                             std::string_view order_id);

}  // namespace tavoline::orders
