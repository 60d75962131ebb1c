#pragma once
// The shop days whose figures are kept (the sales day counts and figures, kept in step by
// triggers), and the filters that may read them: a report without filters adds up the whole days
// inside its range and reads only the days at its edges row by row.

#include <cstdint>
#include <optional>
#include <utility>

#include "insights/sales_conditions.h"
#include "orders/shop_day.h"

namespace tavoline {

// Kept days: the shop days wholly inside the range with a day to spare on each side, so that the
// date bounds of the reports' conditions admit every row kept on them. [first, end)
struct KeptSalesDays {
    std::int64_t first = 0;
    std::int64_t end = 0;
};
std::optional<KeptSalesDays> kept_sales_days(std::pair<std::int64_t, std::int64_t> range);

// Whether the filter is a range alone, which is all the kept figures can answer.
bool only_a_range(const ValidSalesFilter& filter);

// The filter with its range narrowed to [from, to); its date bounds stay those of the whole range,
// so that each row is judged as the whole range judges it.
ValidSalesFilter sales_filter_within(const ValidSalesFilter& filter, std::int64_t from,
                                     std::int64_t to);

}  // namespace tavoline
