// The shop day of an instant, on either side of 18:30 UTC and before 1970.

#include <gtest/gtest.h>

#include "orders/shop_day.h"

namespace tavoline {
namespace {

TEST(ShopDay, ChangesAtHalfPastSixUtc) {
    struct Case {
        std::int64_t epoch;
        std::int64_t day;
    };
    const Case cases[] = {
        {0, 0},               // 1970-01-01 05:30 at the shop
        {-19800, 0},          // 1969-12-31 18:30:00Z starts the shop's 1 January
        {-19801, -1},         // a second earlier is still 31 December
        {1734028199, 20069},  // 2024-12-12 18:29:59Z, the shop's 12 December
        {1734028200, 20070},  // 2024-12-12 18:30:00Z, its 13 December
        {-86400, -1},         // 1969-12-31 05:30 at the shop: rounded down, not toward zero
    };
    for (const Case& c : cases) {
        EXPECT_EQ(orders::shop_day_of_epoch(c.epoch), c.day) << c.epoch;
        EXPECT_LE(orders::shop_day_start(c.day), c.epoch) << c.epoch;
        EXPECT_GT(orders::shop_day_start(c.day) + orders::kDaySeconds, c.epoch) << c.epoch;
    }
}

}  // namespace
}  // namespace tavoline
