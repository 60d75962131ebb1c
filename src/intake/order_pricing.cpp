#include "intake/order_pricing.h"

#include "session/command_read.h"

namespace tavoline {

Result<records::Quote> counter_quote_order(const DatabaseState& state, CounterSession& session,
                                           records::OrderInput input) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    return records::price_order_draft(read->connection(), input, clock_now());
}

}  // namespace tavoline
