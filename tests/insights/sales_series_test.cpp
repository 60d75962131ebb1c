#include <gtest/gtest.h>

#include "insights/sales_database.h"
#include "insights/sales_series.h"

namespace tavoline {
namespace {

records::SalesFilter range(std::string from, std::string to) {
    records::SalesFilter filter;
    filter.from = std::move(from);
    filter.to = std::move(to);
    return filter;
}

std::vector<std::string> keys(const std::string& from, const std::string& to,
                              const std::string& word) {
    auto valid = validate_sales_filter(range(from, to));
    EXPECT_TRUE(valid) << valid.message();
    return series_bucket_keys(valid->from, valid->to, *parse_series_bucket(word));
}

TEST(SeriesBuckets, KeysCoverTheRangeInShopTime) {
    using Keys = std::vector<std::string>;
    EXPECT_EQ(keys("2024-05-01T09:30", "2024-05-01T12:00", "hour"),
              (Keys{"2024-05-01T09:00", "2024-05-01T10:00", "2024-05-01T11:00"}));
    EXPECT_EQ(keys("2024-05-01T18:00", "2024-05-03T06:00", "day"),
              (Keys{"2024-05-01", "2024-05-02", "2024-05-03"}));
    EXPECT_EQ(keys("2024-05-01T00:00", "2024-05-02T00:00", "day"), (Keys{"2024-05-01"}));
    EXPECT_EQ(keys("2024-01-15T00:00", "2024-03-01T00:00", "month"), (Keys{"2024-01", "2024-02"}));
    EXPECT_EQ(keys("2024-12-20T00:00", "2025-01-02T00:00", "month"), (Keys{"2024-12", "2025-01"}));
    EXPECT_EQ(keys("2024-05-01T10:00", "2024-05-01T10:01", "hour"), (Keys{"2024-05-01T10:00"}));

    for (const char* word : {"Hour", " day", "week", ""}) {
        auto refused = parse_series_bucket(word);
        ASSERT_FALSE(refused) << word;
        EXPECT_EQ(refused.message(), "Choose a graph bucket of hour, day or month.");
    }
}

class SalesSeriesTest : public testing::SalesDatabase {
  protected:
    Result<records::SalesSeries> series(const records::SalesFilter& filter,
                                        const std::string& bucket) {
        return counter_sales_series(state_, session_, filter, bucket);
    }
};

TEST_F(SalesSeriesTest, SpanLimitsAndTheOrderOfRefusals) {
    struct Case {
        const char* from;
        const char* to;
        const char* bucket;
        const char* message;  // empty: accepted
    };
    const Case cases[] = {
        {"2024-01-01T00:00", "2024-02-01T00:00", "hour", ""},
        {"2024-01-01T00:00", "2024-02-01T23:59", "hour", ""},
        {"2024-01-01T00:00", "2024-02-02T00:00", "hour",
         "A hourly graph can cover at most 31 days. Choose a shorter range or a wider bucket."},
        {"2024-01-01T00:00", "2025-01-01T00:00", "day", ""},
        {"2024-01-01T00:00", "2025-01-02T00:00", "day",
         "A daily graph can cover at most 366 days. Choose a shorter range or a wider bucket."},
        {"2024-01-01T00:00", "2034-01-08T00:00", "month", ""},
        {"x", "2024-01-01T00:00", "weekly", "Choose a graph bucket of hour, day or month."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.bucket);
        auto result = series(range(c.from, c.to), c.bucket);
        EXPECT_EQ(result ? "" : result.message(), c.message);
    }
    sign_in_staff();
    EXPECT_EQ(series(range("x", "y"), "weekly").message(),
              "Administrator access is required to view the sales graph.");
}

TEST_F(SalesSeriesTest, PointsCountOrdersAndMoneyInTheirShopPeriods) {
    // 2024-03-31T18:45:00Z is 00:15 on 2024-04-01 at the shop.
    add_order({.id = "a", .received_at = "2024-03-31T18:45:00Z", .total = 120});
    add_piece("a");
    add_payment({.id = "p1",
                 .order_id = "a",
                 .amount = 50,
                 .recorded_at = "2024-03-31T18:45:00Z",
                 .voided_at = "2024-04-02T05:00:00Z"});
    add_payment({.id = "p2",
                 .order_id = "a",
                 .amount = 70,
                 .recorded_at = "2024-04-02T06:00:00Z",
                 .kind = "settlement"});
    // Taken before the range, voided inside it: refunded only.
    add_payment({.id = "p3",
                 .order_id = "a",
                 .amount = 9,
                 .recorded_at = "2024-03-30T06:00:00Z",
                 .voided_at = "2024-04-01T06:00:00Z",
                 .kind = "settlement"});

    auto daily = series(range("2024-04-01T00:00", "2024-04-04T00:00"), "day");
    ASSERT_TRUE(daily) << daily.message();
    ASSERT_EQ(daily->points.size(), 3u);
    const auto& first = daily->points[0].totals;
    EXPECT_EQ(daily->points[0].bucket, "2024-04-01");
    EXPECT_EQ(first.orders, 1);
    EXPECT_EQ(first.pieces, 1);
    EXPECT_EQ(first.net_billed_minor, 12000);
    EXPECT_EQ(first.collected_minor, 5000);
    EXPECT_EQ(first.advance_collected_minor, 5000);
    EXPECT_EQ(first.refunded_minor, 900);
    EXPECT_EQ(first.balance_refunded_minor, 900);
    const auto& second = daily->points[1].totals;
    EXPECT_EQ(second.orders, 0);
    EXPECT_EQ(second.refunded_minor, 5000);
    EXPECT_EQ(second.advance_refunded_minor, 5000);
    EXPECT_EQ(second.collected_minor, 7000);
    EXPECT_EQ(second.balance_collected_minor, 7000);
    EXPECT_EQ(daily->points[2].totals.orders, 0);
    for (const auto& point : daily->points) {
        EXPECT_EQ(point.totals.collected_minor,
                  point.totals.advance_collected_minor + point.totals.balance_collected_minor);
        EXPECT_EQ(point.totals.refunded_minor,
                  point.totals.advance_refunded_minor + point.totals.balance_refunded_minor);
    }

    auto monthly = series(range("2024-03-01T00:00", "2024-05-01T00:00"), "month");
    ASSERT_TRUE(monthly);
    ASSERT_EQ(monthly->points.size(), 2u);
    EXPECT_EQ(monthly->points[0].totals.orders, 0);
    EXPECT_EQ(monthly->points[0].totals.collected_minor, 900);  // p3, taken in March
    EXPECT_EQ(monthly->points[1].bucket, "2024-04");
    EXPECT_EQ(monthly->points[1].totals.orders, 1);
    EXPECT_EQ(monthly->points[1].totals.refunded_minor, 5900);
}

}  // namespace
}  // namespace tavoline
