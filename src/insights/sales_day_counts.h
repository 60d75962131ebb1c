#pragma once
// The sales lists' totals and deep pages from the counts each shop day keeps (the
// `sales_day_counts` table, kept in step by triggers): a list without filters adds up the whole
// days inside its range and counts only the days at its edges row by row, and a deep page starts
// its walk at the day its first row lies on instead of at the newest row.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "insights/kept_sales_days.h"
#include "insights/sales_conditions.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// What a sales list counts on each kept day.
enum class KeptSalesRows { orders, orders_and_cancelled, movements };

struct KeptSalesCount {
    std::int64_t total = 0;
    // The page's rows are the rows of the list older than this instant (an epoch)...
    std::int64_t before = 0;
    // ...from this many rows into them: the rows at or after `before` come first in the list.
    std::int64_t offset = 0;
};

// The shop-day counts of [first, end), newest first, and the odd times among them.
std::string kept_sales_days_sql(KeptSalesRows rows);

// The list's total, and where a page starting `offset` rows in is found, or none where the kept
// counts cannot answer: a filter beyond the range (staff, methods, search, discount, statuses), a
// range without kept days, or an odd time on them. `count_sql` is the list's own exact count,
// used on the edge days.
Result<std::optional<KeptSalesCount>> kept_sales_count(
    storage::Connection& connection, const ValidSalesFilter& filter, KeptSalesRows rows,
    std::int64_t offset, const std::function<std::string(const ValidSalesFilter&)>& count_sql);

// Where a sales list's page starting `offset` rows in is read, and how many rows the list holds:
// from the kept counts where they answer (the page then read with `filter` ending at their
// `before`, `offset` rows into it), else counted row by row and the page read as asked.
struct SalesListWindow {
    std::int64_t total = 0;
    ValidSalesFilter filter;
    std::uint32_t offset = 0;
    bool kept = false;
};

Result<SalesListWindow> sales_list_window(
    storage::Connection& connection, const ValidSalesFilter& filter, KeptSalesRows rows,
    std::uint32_t offset, const std::function<std::string(const ValidSalesFilter&)>& count_sql);

}  // namespace tavoline
