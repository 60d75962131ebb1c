#include "insights/sales_day_figures.h"

#include "insights/kept_sales_days.h"
#include "storage/database_error.h"
#include "support/utf8.h"

namespace tavoline {

std::string kept_order_figures_sql(bool cancelled) {
    return std::string(
               "SELECT odd, orders, status, staff, orders, gross, discount, net, pieces FROM "
               "sales_day_orders WHERE day >= ?1 AND day < ?2") +
           (cancelled ? "" : " AND status <> 'cancelled'");
}

std::string kept_line_figures_sql(bool cancelled) {
    return std::string(
               "SELECT odd, lines, service, lines, pieces, amount FROM sales_day_lines WHERE day "
               ">= ?1 AND day < ?2") +
           (cancelled ? "" : " AND cancelled = 0");
}

std::string kept_payment_figures_sql(bool voided) {
    return voided ? "SELECT odd, voided, method, staff, kind, voided, voided_amount FROM "
                    "sales_day_payments WHERE day >= ?1 AND day < ?2"
                  : "SELECT odd, taken, method, staff, kind, taken, taken_amount FROM "
                    "sales_day_payments WHERE day >= ?1 AND day < ?2";
}

namespace {

// The kept rows of the days grouped by their keys, each group counting the rows it keeps (its first
// figure) instead of the kept rows themselves. `odd` is set when a row asks for the rows instead.
Result<std::vector<RowGroup>> kept_groups(storage::Connection& connection, const std::string& sql,
                                          const KeptSalesDays& days, std::size_t key_columns,
                                          bool& odd) {
    const RowTest counted = [&](const storage::RowCells& row) -> Result<bool> {
        auto odd_rows = row.optional_integer(0);
        auto rows = row.optional_integer(1);
        if (!odd_rows || !rows || !*odd_rows || !*rows || **odd_rows != 0) {
            odd = true;
            return false;
        }
        // Rows whose rows all went keep nothing, whatever their keys.
        if (**rows == 0) return false;
        for (std::size_t i = 2; i < 2 + key_columns; ++i) {
            auto key = row.optional_text(i);
            if (!key || !*key || !is_valid_utf8(**key)) {
                odd = true;
                return false;
            }
        }
        return true;
    };
    auto groups =
        group_admitted_rows(connection, sql, {days.first, days.end}, 2, counted, key_columns);
    if (!groups) return std::move(groups).failure();
    for (auto& group : *groups) {
        group.rows = group.sums.front();
        group.sums.erase(group.sums.begin());
    }
    return groups;
}

}  // namespace

Result<std::optional<SummaryGroups>> kept_summary_groups(storage::Connection& connection,
                                                         const ValidSalesFilter& filter,
                                                         bool services) {
    using Answer = std::optional<SummaryGroups>;
    if (!only_a_range(filter)) return Answer();
    auto days = kept_sales_days(*filter.range);
    if (!days) return Answer();
    bool odd = false;
    SummaryGroups kept;
    const bool cancelled = filter.include_cancelled;
    auto orders = kept_groups(connection, kept_order_figures_sql(cancelled), *days, 2, odd);
    if (!orders) return std::move(orders).failure();
    kept.orders = std::move(*orders);
    auto collected = kept_groups(connection, kept_payment_figures_sql(false), *days, 3, odd);
    if (!collected) return std::move(collected).failure();
    kept.collected = std::move(*collected);
    auto refunded = kept_groups(connection, kept_payment_figures_sql(true), *days, 3, odd);
    if (!refunded) return std::move(refunded).failure();
    kept.refunded = std::move(*refunded);
    if (services) {
        auto lines = kept_groups(connection, kept_line_figures_sql(cancelled), *days, 1, odd);
        if (!lines) return std::move(lines).failure();
        kept.services = std::move(*lines);
    }
    if (odd) return Answer();

    // The edge days row by row. A failure there is left to the rows of the whole range to report,
    // as they would have found it first or found another before it.
    for (const auto& [from, to] :
         {std::pair{filter.range->first, orders::shop_day_start(days->first)},
          std::pair{orders::shop_day_start(days->end), filter.range->second}}) {
        auto edge = row_summary_groups(connection, sales_filter_within(filter, from, to), services);
        if (!edge || !add_summary_groups(kept, *edge)) return Answer();
    }
    return Answer(std::move(kept));
}

}  // namespace tavoline
