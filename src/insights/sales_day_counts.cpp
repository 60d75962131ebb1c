/*
 * Works out a sales list's total and where its page starts, using the per-day counts when the
 * filter is only a range. kept_sales_count sums the kept counts of the whole days inside the range
 * and counts the newer and older edge spans row by row with the list's own count statement. It
 * then walks the days newest first to skip whole days ahead of the page. sales_list_window takes
 * that answer, or else falls back to one exact count of the whole filter.
 */
#include "insights/sales_day_counts.h"

#include <vector>

#include "insights/sales_orders.h"
#include "storage/database_error.h"
#include "wire/row_fields.h"

namespace tavoline {

// The counted expression follows the list: live orders alone, live plus cancelled orders, or
// payments taken plus voided for the movements list.
std::string kept_sales_days_sql(KeptSalesRows rows) {
    const char* counted = rows == KeptSalesRows::orders ? "live_orders"
                          : rows == KeptSalesRows::orders_and_cancelled
                              ? "live_orders + cancelled_orders"
                              : "payments_taken + payments_voided";
    return std::string("SELECT day, ") + counted +
           " AS n, odd_times FROM sales_day_counts WHERE day >= ? AND day < ? ORDER BY day DESC";
}

Result<std::optional<KeptSalesCount>> kept_sales_count(
    storage::Connection& connection, const ValidSalesFilter& filter, KeptSalesRows rows,
    std::int64_t offset, const std::function<std::string(const ValidSalesFilter&)>& count_sql) {
    using Answer = std::optional<KeptSalesCount>;
    if (!only_a_range(filter)) return Answer();
    auto days = kept_sales_days(*filter.range);
    if (!days) return Answer();
    auto kept = connection.query(kept_sales_days_sql(rows), {days->first, days->end});
    if (!kept) return fail(db_error_text(kept.message()));
    std::vector<std::pair<std::int64_t, std::int64_t>> counts;  // (day, rows), newest first
    std::int64_t kept_total = 0;
    for (const auto& row : *kept) {
        std::int64_t day = 0, n = 0, odd = 0;
        auto read = wire::RowFields(row)
                        .integer("day", day)
                        .integer("n", n)
                        .integer("odd_times", odd)
                        .status();
        if (!read) return fail(db_error_text("a kept day count is not a number"));
        // A stored time the date bounds may judge otherwise than its instant: count row by row.
        if (odd != 0) return Answer();
        counts.emplace_back(day, n);
        kept_total += n;
    }
    // Epoch bounds of the kept days: the newer edge runs from the start of the end day to the
    // range's end, and the older edge from the range's start to the start of the first kept day.
    const std::int64_t kept_from = orders::shop_day_start(days->first);
    const std::int64_t kept_to = orders::shop_day_start(days->end);
    auto newer = count_sales_rows(
        connection, count_sql(sales_filter_within(filter, kept_to, filter.range->second)), filter);
    if (!newer) return std::move(newer).failure();
    auto older = count_sales_rows(
        connection, count_sql(sales_filter_within(filter, filter.range->first, kept_from)), filter);
    if (!older) return std::move(older).failure();

    KeptSalesCount answer{*newer + kept_total + *older, filter.range->second, offset};
    // Whole days whose rows all come before the page's first row are stepped over.
    if (offset >= *newer) {
        answer.before = kept_to;
        answer.offset = offset - *newer;
        for (const auto& [day, n] : counts) {
            if (n > answer.offset) break;
            answer.offset -= n;
            answer.before = orders::shop_day_start(day);
        }
    }
    return Answer(answer);
}

Result<SalesListWindow> sales_list_window(
    storage::Connection& connection, const ValidSalesFilter& filter, KeptSalesRows rows,
    std::uint32_t offset, const std::function<std::string(const ValidSalesFilter&)>& count_sql) {
    auto kept = kept_sales_count(connection, filter, rows, offset, count_sql);
    if (!kept) return std::move(kept).failure();
    SalesListWindow window{0, filter, offset, false};
    if (*kept) {
        window.total = (*kept)->total;
        window.filter.range->second = (*kept)->before;
        // The cast holds: the offset only shrinks from the uint32 it was given, and each step
        // subtracts no more than what remains.
        window.offset = static_cast<std::uint32_t>((*kept)->offset);
        window.kept = true;
        return window;
    }
    auto counted = count_sales_rows(connection, count_sql(filter), filter);
    if (!counted) return std::move(counted).failure();
    window.total = *counted;
    return window;
}

}  // namespace tavoline
