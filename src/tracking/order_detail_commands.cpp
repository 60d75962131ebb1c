/*
 * Reads one saved order, or that order's pieces, for the detail screen. Each command first opens a
 * command read for the session, and only then queries the order through that read's connection.
 */
#include "tracking/order_detail_commands.h"

#include "orders/order_detail_loader.h"
#include "orders/order_rows.h"
#include "session/command_read.h"

namespace tavoline {

Result<std::optional<orders::OrderDetail>> counter_get_order(const DatabaseState& state,
                                                             CounterSession& session,
                                                             std::string order_id) {
    auto read = begin_command_read(state, session);
    // A read that could not begin stops here and hands back its own failure, so no query runs.
    if (!read) return std::move(read).failure();
    return orders::read_order_detail(read->connection(), order_id);
}

Result<std::vector<orders::OrderPiece>> counter_get_order_pieces(const DatabaseState& state,
                                                                 CounterSession& session,
                                                                 std::string order_id) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    return orders::query_order_pieces(read->connection(), order_id);
}

}  // namespace tavoline
