#pragma once
// The shop day as the reports and the order queue count it in epoch seconds: a day of the shop's
// wall clock (UTC+05:30), numbered from 1970-01-01, which starts at 18:30 UTC of the day before.
// The kept day figures of the database count days the same way, from the same offset.

#include <cstdint>

#include "support/clock.h"

namespace tavoline::orders {

inline constexpr std::int64_t kDaySeconds = 86400;
inline constexpr std::int64_t kShopOffsetSeconds = kShopUtcOffset.count();

// a / b rounded down, not toward zero, so that an instant before 1970 falls in its own day.
constexpr std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

// The shop day an instant (an epoch) falls in.
constexpr std::int64_t shop_day_of_epoch(std::int64_t seconds) {
    return floor_div(seconds + kShopOffsetSeconds, kDaySeconds);
}

// The instant (an epoch) a shop day starts.
constexpr std::int64_t shop_day_start(std::int64_t day) {
    return day * kDaySeconds - kShopOffsetSeconds;
}

}  // namespace tavoline::orders
