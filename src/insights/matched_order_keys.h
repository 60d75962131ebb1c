#pragma once
// The keys of the orders a sales filter matches, as each of their lines keeps them: the order's
// received time and its id. The summary's lines by service were found by looking up each matching
// order's lines in the lines' index, one search per order; on a year of orders those searches
// were most of the summary's time. The lines of the period are now read in one walk of that index
// instead, each kept when its keys are those of a matching order: the keys are held in the index's
// own order, so the walk and the keys advance together.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "insights/sales_conditions.h"

namespace tavoline {

class MatchedOrderKeys {
  public:
    // One matching order's keys, as its row gives them; a key that is not text (none) leaves the
    // keys unusable: their byte order would not be the index's.
    void add(const std::optional<std::string_view>& received_at,
             const std::optional<std::string_view>& order_id);
    // Whether every key was text; only then may the lines be asked about.
    bool usable() const { return usable_; }
    // Puts the keys in the lines' index order; called once, after the last `add`.
    void sort();
    // Whether a line with these keys belongs to a matching order. The lines must be asked about in
    // ascending order of (received time, order id), byte by byte, as their index holds them.
    bool admits(std::string_view received_at, std::string_view order_id);
    // The least and the greatest received time of the sorted keys; none without keys.
    std::optional<std::pair<std::string_view, std::string_view>> received_span() const;

  private:
    struct Key {
        const char* bytes;  // the received time, then the id
        std::uint32_t received_size;
        std::uint32_t id_size;
    };
    static std::pair<std::string_view, std::string_view> texts(const Key& key);

    // The keys' bytes in blocks that never move once written: one growing text was copied again
    // and again as a year of keys went into it.
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_at_ = nullptr;
    std::size_t block_free_ = 0;
    std::vector<Key> keys_;
    std::size_t next_ = 0;
    bool usable_ = true;
};

// The lines in their index's order whose copy of their order's received time lies from ?1 to ?2
// (both included): received time and order id, then the service, the pieces and the amount the
// summary adds up. Bound by the keys' received span, they hold every matching order's lines.
std::string period_line_rows_sql();

}  // namespace tavoline
