#pragma once
// counter_quote_order: the draft priced as the save would price it, for the user to review.

#include "orders/draft_pricing.h"
#include "orders/order_inputs.h"
#include "orders/quote_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Result<orders::Quote> counter_quote_order(const DatabaseState& state, CounterSession& session,
                                          orders::OrderInput input);

}  // namespace tavoline
