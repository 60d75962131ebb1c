#pragma once
// Reprint of a saved output: a new pending job that copies the order's newest first-made job of
// that kind, the bill with its paid amount brought up to date, tags only for the chosen pieces.
// A request key makes a repeated request answer with the first one's job.

#include <string>
#include <vector>

#include "orders/order_detail.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// SHA-256 hex of the compact JSON [orderId,kind,[pieceIds sorted by bytes]].
std::string reprint_fingerprint(const std::string& order_id, const std::string& kind,
                                std::vector<std::string> piece_ids);

Result<orders::PrintJobRecord> counter_reprint_output(const DatabaseState& state,
                                                      CounterSession& session, std::string order_id,
                                                      std::string kind,
                                                      std::vector<std::string> piece_ids,
                                                      std::string request_id);

}  // namespace tavoline
