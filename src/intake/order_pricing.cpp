/*
 * Opens a read for the session, then prices the draft on that connection at the current clock time
 * and returns the quote for review.
 */
#include "intake/order_pricing.h"

#include "session/command_read.h"

namespace tavoline {

Result<orders::Quote> counter_quote_order(const DatabaseState& state, CounterSession& session,
                                          orders::OrderInput input) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    return orders::price_order_draft(read->connection(), input, clock_now());
}

}  // namespace tavoline
