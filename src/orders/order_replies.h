#pragma once
// How an order-changing command answers: with the order's detail as its own write sees it, read
// before the commit, so that a change that was committed is never reported as a failure (a retry
// would then only meet its own request row or find nothing left to do).

#include <string_view>

#include "orders/order_detail.h"
#include "storage/database_state.h"
#include "storage/write_gate.h"
#include "support/result.h"

namespace tavoline::orders {

inline constexpr std::string_view kOrderNotFoundText = "Order not found.";

// The detail as the write sees it; a repeat inside a write answers with it and writes nothing.
Result<orders::OrderDetail> detail_in_write(CounterWriteTransaction& transaction,
                                            std::string_view order_id);

// The reply of a change: the detail as the write left it, then the commit.
Result<orders::OrderDetail> commit_with_detail(CounterWriteTransaction& transaction,
                                               std::string_view order_id);

// The reply of a request that writes nothing: the order as it is now. Never call it while
// holding the writer connection.
Result<orders::OrderDetail> current_detail(const DatabaseState& state, std::string_view order_id);

}  // namespace tavoline::orders
