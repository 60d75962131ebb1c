#pragma once
// What every payment command reads of the order inside its write; the commands answer through
// the shared order replies.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orders/order_detail.h"
#include "orders/order_replies.h"
#include "storage/database_state.h"
#include "storage/write_gate.h"
#include "support/result.h"

namespace tavoline {

inline constexpr std::string_view kCancelledOrderText =
    "Payments cannot be added to a cancelled order.";

struct PayableOrder {
    std::int64_t total_minor = 0;
    std::string status;
    bool trashed = false;
};

// None when no order has that id.
Result<std::optional<PayableOrder>> read_payable_order(storage::Connection& transaction,
                                                       std::string_view order_id);

// Total less the live payments. A difference beyond 64 bits can only come from a damaged total
// far below zero, so it is answered as nothing outstanding.
Result<std::int64_t> outstanding_balance(storage::Connection& transaction,
                                         std::string_view order_id, std::int64_t total_minor);

}  // namespace tavoline
