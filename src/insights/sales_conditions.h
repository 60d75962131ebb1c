#pragma once
// The one validated form of a sales filter, and the SQL conditions every sales report builds from
// it, so that the summary, the series, both lists and the dashboard select the same orders and
// payments. Epochs and the fixed word lists are written into the SQL text; only the staff id and
// the two search patterns are bound (?1, ?2, ?3).

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "insights/sales_filter.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// A shop wall-clock date and time of day, to the minute (seconds kept for the series' buckets).
struct ShopDateTime {
    std::int64_t days = 0;     // days since 1970-01-01
    std::int64_t seconds = 0;  // seconds into the day
};

struct ValidSalesFilter {
    std::optional<std::pair<std::int64_t, std::int64_t>> range;  // UTC epochs, [from, to)
    std::vector<std::string> payment_methods;                    // canonical, ascending
    std::vector<std::string> statuses;                           // canonical, ascending
    std::optional<std::pair<std::string, std::string>> day_bounds;
    std::optional<std::string> staff_id;
    std::optional<std::string> text_pattern;
    std::optional<std::string> phone_pattern;
    ShopDateTime from;
    ShopDateTime to;
    bool discounted_only = false;
    bool include_cancelled = false;
};

Result<ValidSalesFilter> validate_sales_filter(const records::SalesFilter& filter);

Result<std::vector<std::string>> check_filter_values(std::string_view label,
                                                     std::span<const std::string_view> allowed,
                                                     const std::vector<std::string>& given);

// (text pattern, phone pattern), or none for an absent or blank search.
Result<std::optional<std::pair<std::string, std::string>>> sales_search_patterns(
    const std::optional<std::string>& search);

std::int64_t shop_time_to_epoch(const ShopDateTime& time);
// "%Y-%m-%d"; empty outside the representable calendar.
std::string epoch_to_utc_date_text(std::int64_t seconds);
// "%Y-%m-%d" of a day count since 1970-01-01.
std::string day_text(std::int64_t days);

ValidSalesFilter unfiltered_sales_filter(const ShopDateTime& from, const ShopDateTime& to);
// Every untrashed order, cancelled ones included, with no time limit.
ValidSalesFilter dashboard_ranges();

// How the search test is written for a filter without a search text. Both patterns are then bound
// NULL and the test holds for every row: `always` writes it as the search columns' test,
// `when_searching` as a test of the two patterns alone, which reads no column, so that an index
// without the searched texts can answer the statement on its own. The rows are the same.
enum class SearchTest { always, when_searching };

std::vector<std::string> sales_common_conditions(const ValidSalesFilter& filter,
                                                 bool with_method_test,
                                                 SearchTest search = SearchTest::always);
std::string sales_order_where(const ValidSalesFilter& filter,
                              SearchTest search = SearchTest::always);
std::string sales_payment_where(const ValidSalesFilter& filter, std::string_view time_column);
// `sales_payment_where` behind the day bounds on the time column, which its index answers. Stored
// times start with their UTC date and the bounds reach one day past the range on each side, so
// the bounds admit every payment the range admits: the rows are the same, found without reading
// the whole table.
std::string sales_payment_where_in_days(const ValidSalesFilter& filter,
                                        std::string_view time_column);
// The same rows for a statement that reads the payments alone, when the filter tests nothing of
// the order but whether it is in the trash (no search text, statuses or discounts); none
// otherwise. The payment's order is tested against the few orders in the trash instead of being
// looked up payment by payment. Every payment has its order -- the foreign key is enforced on every
// connection and checked with the whole file -- so the join kept no other payment out.
std::optional<std::string> sales_payment_where_without_orders(const ValidSalesFilter& filter,
                                                              std::string_view time_column);
std::string cancelled_order_where(const ValidSalesFilter& filter);
// "CAST(strftime('%s', C) AS INTEGER)".
std::string epoch_of(std::string_view column);

// Runs a statement built from these conditions with ?1 staff id, ?2 text pattern and ?3 phone
// pattern bound (NULL when absent); a failure reads as the shop's database error.
Result<std::vector<storage::Row>> query_sales(storage::Connection& connection, std::string_view sql,
                                              const ValidSalesFilter& filter);

// The newest `created_at` of the order's audit rows of one action, read per order through the
// audit index: equal, order by order, to the maximum of that action's rows grouped by entity, which
// would read every audit row of the file.
std::string latest_order_audit_time(std::string_view action);

// Per-order figures in SQL: what the order's payments that are not voided add up to in paise, and
// how many pieces the order has.
inline constexpr char kOrderPaidSql[] =
    "COALESCE((SELECT SUM(CAST(ROUND(lp.amount * 100) AS INTEGER)) FROM payments lp WHERE "
    "lp.order_id = o.id AND lp.voided_at IS NULL), 0)";
inline constexpr char kOrderPieceCountSql[] =
    "(SELECT COUNT(*) FROM order_pieces op WHERE op.order_id = o.id)";

// Rupee REAL column to paise inside SQL, per row before any sum.
std::string paise_of(std::string_view column);

}  // namespace tavoline
