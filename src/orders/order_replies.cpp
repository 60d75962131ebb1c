/*
 * Builds an order command's reply by reading the order's detail. The read runs either on an open
 * write's connection or from the current database state, and a read that finds no order becomes
 * the fixed not-found text.
 */
#include "orders/order_replies.h"

#include <string>

#include "orders/order_detail_loader.h"
#include "session/handler_helpers.h"

namespace tavoline::orders {

Result<orders::OrderDetail> detail_in_write(CounterWriteTransaction& transaction,
                                            std::string_view order_id) {
    auto detail = read_order_detail(transaction.connection(), order_id);
    if (!detail) return std::move(detail).failure();
    if (!*detail) return fail(std::string(kOrderNotFoundText));
    return std::move(**detail);
}

Result<orders::OrderDetail> commit_with_detail(CounterWriteTransaction& transaction,
                                               std::string_view order_id) {
    // A failed read returns before the commit, so commit_write is never reached for an order that
    // was not found.
    auto detail = detail_in_write(transaction, order_id);
    if (!detail) return detail;
    if (auto committed = commit_write(transaction); !committed) {
        return std::move(committed).failure();
    }
    return detail;
}

Result<orders::OrderDetail> current_detail(const DatabaseState& state, std::string_view order_id) {
    auto detail = load_order_detail(state, order_id);
    if (!detail) return std::move(detail).failure();
    if (!*detail) return fail(std::string(kOrderNotFoundText));
    return std::move(**detail);
}

}  // namespace tavoline::orders
