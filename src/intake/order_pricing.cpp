#include "intake/order_pricing.h"

#include "session/session_checks.h"
#include "storage/writer_reads.h"

namespace tavoline {

Result<records::Quote> counter_quote_order(const DatabaseState& state, CounterSession& session,
                                           records::OrderInput input) {
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    auto lease = borrow_writer(state);
    if (!lease) return std::move(lease).failure();
    return records::price_order_draft(lease->get(), input, clock_now());
}

}  // namespace tavoline
