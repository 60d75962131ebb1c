/*
 * Builds the comma-separated, single-quoted SQL list from status words; an empty span yields an
 * empty string.
 */
#include "orders/order_statuses.h"

namespace tavoline::orders {

std::string sql_text_list(std::span<const std::string_view> words) {
    std::string list;
    for (std::string_view word : words) {
        if (!list.empty()) list += ',';
        list.append("'").append(word).append("'");
    }
    return list;
}

}  // namespace tavoline::orders
