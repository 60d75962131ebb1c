#pragma once
// What every payment command reads of the order inside its write, and how it answers: the
// order's detail, read inside the write before the commit, so that a payment that was recorded is
// never reported as a failure (a retry would then only meet its own request row).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "records/order_detail.h"
#include "storage/database_state.h"
#include "storage/write_gate.h"
#include "support/result.h"

namespace tavoline {

inline constexpr std::string_view kOrderNotFoundText = "Order not found.";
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

// The detail as the write sees it; a repeat inside a write answers with it and writes nothing.
Result<records::OrderDetail> detail_in_write(CounterWriteTransaction& transaction,
                                             std::string_view order_id);

// The reply of a change: the detail as the write left it, then the commit.
Result<records::OrderDetail> commit_with_detail(CounterWriteTransaction& transaction,
                                                std::string_view order_id);

// The reply of a repeated request, which writes nothing: the order as it is now. Never call it
// while holding the writer connection.
Result<records::OrderDetail> current_detail(const DatabaseState& state, std::string_view order_id);

}  // namespace tavoline
