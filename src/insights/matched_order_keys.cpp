/*
 * Keeps (received_at, order_id) text pairs packed back to back in blocks of at least 1 MiB. After
 * sort, it says whether each line of a walk ordered by the same pair belongs to a kept order.
 * admits only moves its cursor forward, so its calls must follow sort and come in ascending pair
 * order, which the line statement's ORDER BY gives.
 */
#include "insights/matched_order_keys.h"

#include <algorithm>
#include <limits>

namespace tavoline {

namespace {

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

}  // namespace

void MatchedOrderKeys::add(const std::optional<std::string_view>& received_at,
                           const std::optional<std::string_view>& order_id) {
    // A NULL, or a text too long for the 32-bit sizes in Key, marks the set unusable and stores
    // nothing.
    constexpr std::size_t kLongest = std::numeric_limits<std::uint32_t>::max();
    if (!received_at || !order_id || received_at->size() > kLongest ||
        order_id->size() > kLongest) {
        usable_ = false;
        return;
    }
    const std::size_t size = received_at->size() + order_id->size();
    // A pair that does not fit in the current block opens a new block of 1 MiB, or of the pair's
    // size if that is larger, and the old block's free tail goes unused. Earlier keys stay valid
    // because each block's array stays where it is.
    if (size > block_free_) {
        block_free_ = std::max(size, kBlockBytes);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(block_free_));
        free_at_ = blocks_.back().get();
    }
    char* at = free_at_;
    free_at_ += size;
    block_free_ -= size;
    std::copy(received_at->begin(), received_at->end(), at);
    // The id follows the received text directly, so Key keeps a single pointer and the two
    // lengths.
    std::copy(order_id->begin(), order_id->end(), at + received_at->size());
    keys_.push_back({at, static_cast<std::uint32_t>(received_at->size()),
                     static_cast<std::uint32_t>(order_id->size())});
}

std::pair<std::string_view, std::string_view> MatchedOrderKeys::texts(const Key& key) {
    return {std::string_view(key.bytes, key.received_size),
            std::string_view(key.bytes + key.received_size, key.id_size)};
}

// Sorting by the pair of texts matches the line statement's ORDER BY; sort also resets the cursor.
void MatchedOrderKeys::sort() {
    const auto before = [](const Key& a, const Key& b) { return texts(a) < texts(b); };
    // The orders come in the order of their instants, which is nearly always that of their texts.
    if (!std::is_sorted(keys_.begin(), keys_.end(), before)) {
        std::sort(keys_.begin(), keys_.end(), before);
    }
    next_ = 0;
}

bool MatchedOrderKeys::admits(std::string_view received_at, std::string_view order_id) {
    const std::pair line{received_at, order_id};
    while (next_ < keys_.size() && texts(keys_[next_]) < line) ++next_;
    return next_ < keys_.size() && texts(keys_[next_]) == line;
}

std::optional<std::pair<std::string_view, std::string_view>> MatchedOrderKeys::received_span()
    const {
    // After sort, the first and last keys hold the earliest and latest received texts.
    if (keys_.empty()) return std::nullopt;
    return std::pair{texts(keys_.front()).first, texts(keys_.back()).first};
}

std::string period_line_rows_sql() {
    return "SELECT oi.order_received_at AS received_at, oi.order_id AS order_id, oi.service_name "
           "AS service, CASE WHEN oi.service_type IN ('piece', 'combined') THEN "
           "CAST(oi.quantity AS INTEGER) ELSE 0 END AS pieces, COALESCE(oi.line_total_minor, " +
           paise_of("oi.line_total") +
           ") AS amount FROM order_items oi INDEXED BY idx_order_items_sales WHERE "
           "oi.order_received_at >= ?1 AND oi.order_received_at <= ?2 ORDER BY "
           "oi.order_received_at, oi.order_id";
}

}  // namespace tavoline
