#pragma once
// The order queue: one page of the orders not in the trash that match a search text (bill
// number, today's bill by its last digits, tag identifier, phone or name) and a filter word.
// The segment counts read the same rows with the same filter conditions, so the counts and the
// lists always agree.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orders/order_lists.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline {

enum class OrderFilterKind {
    all,
    ready,
    balance_due,
    overdue,
    in_process,
    today,
    open,
    collected,
    day,
};

struct OrderFilter {
    OrderFilterKind kind = OrderFilterKind::all;
    std::chrono::year_month_day day{};  // for `day` only
};

// No word, an empty one or "all" is `all`; "day:YYYY-MM-DD" picks one shop day. Words compare
// exactly once trimmed.
Result<OrderFilter> parse_order_filter(const std::optional<std::string>& word);

// The filter's condition and its ordering after the match rank, over the ranked row `m`.
std::string order_filter_condition(const OrderFilter& filter);
std::string order_filter_ordering(const OrderFilter& filter);

// The values bound as ?1 to ?8 of the queue statements, and ?11 of a search through the text index.
struct OrderSearchParams {
    std::string text;                        // ?1 the trimmed search text
    std::string like_pattern;                // ?2
    std::string phone_pattern;               // ?3
    std::optional<std::string> tag_id;       // ?4
    std::optional<std::string> todays_bill;  // ?5
    std::int64_t now_epoch = 0;              // ?6
    std::int64_t day_start = 0;              // ?7
    std::int64_t day_end = 0;                // ?8
    // ?11: the query of the trigram text index, for a text of three characters or more.
    std::optional<std::string> text_index_query;
    // ?12 of a search ranked through the rank rows: whether the text is plain ASCII.
    bool plain_text = false;
};

// Digits, a hyphen and 1 to 3 digits: the identifier printed on a garment's tag.
bool has_tag_identifier_form(std::string_view text);

OrderSearchParams build_order_search_params(std::string_view raw_text, SystemTime now);
void set_order_search_day(OrderSearchParams& params, std::chrono::year_month_day day);

// The page statement: it picks the page's ids from the orders first and works out the money,
// pieces and items text for those rows only. ?9 is the limit and ?10 the offset. `searching`
// says whether ?1 holds a text; without one the rank is left out of the ordering.
// `through_text_index`: the text's orders were found through the text index and ranked by their
// rank rows (`order_search_matches_statement`, which gives each match's key and sort number and
// takes the text index's query as ?11 and ?12 as well); the page statement reads only the keys
// (?13, a JSON list) whose sort numbers lie between the page's first and last, from ?10 rows into
// them. The rows are those of the walk.
std::string order_search_statement(const OrderFilter& filter, bool searching,
                                   bool through_text_index = false);
std::string order_search_matches_statement(const OrderFilter& filter);
// The page statement of the orders that owe money when no text is searched, picked from the kept
// open rows; it gives the rows of `order_search_statement` for that filter, with the same
// parameters, while every open row keeps its balance (`kUnkeptBalancesSql` gives 0).
std::string kept_balance_due_statement();
// One integer: 1 when an open row leaves its balance to be worked out from the order's rows.
extern const char* const kUnkeptBalancesSql;
// The one-row statement of the nine segment counts.
std::string order_queue_counts_statement();

Result<orders::OrderSummary> decode_order_summary(const storage::Row& row);

Result<std::vector<orders::OrderSummary>> search_orders(const DatabaseState& state,
                                                        CounterSession& session, SystemTime now,
                                                        std::string_view query,
                                                        std::uint32_t offset, std::uint32_t limit,
                                                        const std::optional<std::string>& filter);

Result<std::vector<orders::OrderSummary>> counter_search_orders(
    const DatabaseState& state, CounterSession& session, std::string query, std::uint32_t offset,
    std::uint32_t limit, std::optional<std::string> filter);

Result<orders::OrderQueueCounts> counter_order_queue_counts(const DatabaseState& state,
                                                            CounterSession& session);

}  // namespace tavoline
