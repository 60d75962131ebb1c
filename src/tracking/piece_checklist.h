#pragma once
// Piece checklists: the values scanned or typed from an order's garments (piece ids or the short
// ids printed on their tags) checked against the order's pieces at packing or at collection.

#include <string>
#include <string_view>
#include <vector>

#include "orders/order_lists.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/write_gate.h"
#include "support/result.h"

namespace tavoline {

// Inside the caller's write; neither commits nor rolls back. Packing replaces the stage's rows
// with the pieces matched now. Collection only adds: a collection row marks a garment that left
// the shop, and a later scan that misses it cannot bring it back.
Result<orders::PieceMatchResult> match_piece_checklist(CounterWriteTransaction& transaction,
                                                       std::string_view actor_id,
                                                       const std::string& order_id,
                                                       const std::string& stage,
                                                       std::vector<std::string> values);

Result<orders::PieceMatchResult> counter_match_order_pieces(const DatabaseState& state,
                                                            CounterSession& session,
                                                            std::string order_id, std::string stage,
                                                            std::vector<std::string> piece_ids);

}  // namespace tavoline
