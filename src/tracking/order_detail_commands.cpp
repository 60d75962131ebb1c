#include "tracking/order_detail_commands.h"

#include "session/order_detail_loader.h"
#include "session/session_checks.h"

namespace tavoline {

Result<std::optional<records::OrderDetail>> counter_get_order(const DatabaseState& state,
                                                              CounterSession& session,
                                                              std::string order_id) {
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    return load_order_detail(state, order_id);
}

Result<std::vector<records::OrderPiece>> counter_get_order_pieces(const DatabaseState& state,
                                                                  CounterSession& session,
                                                                  std::string order_id) {
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    return load_order_pieces(state, order_id);
}

}  // namespace tavoline
