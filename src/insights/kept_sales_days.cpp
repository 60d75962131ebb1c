#include "insights/kept_sales_days.h"

namespace tavoline {

std::optional<KeptSalesDays> kept_sales_days(std::pair<std::int64_t, std::int64_t> range) {
    // The first shop day starting a day or more after the range's start, up to the last ending a
    // day or more before its end.
    std::int64_t first = -orders::floor_div(
        -(range.first + orders::kDaySeconds + orders::kShopOffsetSeconds), orders::kDaySeconds);
    std::int64_t end = orders::shop_day_of_epoch(range.second - orders::kDaySeconds);
    if (end <= first) return std::nullopt;
    return KeptSalesDays{first, end};
}

bool only_a_range(const ValidSalesFilter& filter) {
    return filter.range && filter.day_bounds && !filter.staff_id && !filter.text_pattern &&
           !filter.phone_pattern && !filter.discounted_only && filter.payment_methods.empty() &&
           filter.statuses.empty();
}

ValidSalesFilter sales_filter_within(const ValidSalesFilter& filter, std::int64_t from,
                                     std::int64_t to) {
    ValidSalesFilter part = filter;
    part.range.emplace(from, to);
    return part;
}

}  // namespace tavoline
