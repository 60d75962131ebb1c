#pragma once
// counter_save_order: a reviewed draft becomes a saved order exactly once per submission key.
// A replay of the same key and content answers the saved order and writes nothing; the same key
// with other content is refused.

#include <string>

#include "orders/order_detail.h"
#include "orders/order_inputs.h"
#include "orders/quote_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline {

inline constexpr std::size_t kMaxSubmissionKeyBytes = 100;

// The SHA-256 of the submission's canonical text, 64 lower-case hexadecimal characters.
std::string fingerprint_order_submission(const orders::SaveInput& input);

// Any member of the quote or of a line at the same position differs.
bool quote_differs(const orders::Quote& reviewed, const orders::Quote& fresh);

Result<orders::OrderDetail> save_counter_order(const DatabaseState& state, CounterSession& session,
                                               SystemTime now, const orders::SaveInput& input);

Result<orders::OrderDetail> counter_save_order(const DatabaseState& state, CounterSession& session,
                                               orders::SaveInput input);

}  // namespace tavoline
