/*
 * Checks the sales graph three ways: the bucket keys a range is split into at shop time, the span
 * limits and refusals of counter_sales_series, and the totals each point carries. Fixture rows
 * written through testing::SalesDatabase are then summed two ways and compared. Plain GROUP BY
 * statements are set against group_sales_rows fed by the series row statements.
 * compute_sales_series reading kept day figures is set against the same call forced to read rows
 * only. Each comparison goes through text, either groups_text or the encoded reply, so one
 * EXPECT_EQ covers every field.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "insights/grouped_rows.h"
#include "insights/sales_database.h"
#include "insights/sales_series.h"
#include "wire/reply_encoder.h"

namespace tavoline {
namespace {

// Builds a filter with only the range set; every other field keeps its default, which the tests
// below narrow one field at a time.
records::SalesFilter range(std::string from, std::string to) {
    records::SalesFilter filter;
    filter.from = std::move(from);
    filter.to = std::move(to);
    return filter;
}

// Validates the range first because series_bucket_keys takes the validated from and to; the bucket
// word is dereferenced without a check, so only words parse_series_bucket accepts may be passed.
std::vector<std::string> keys(const std::string& from, const std::string& to,
                              const std::string& word) {
    auto valid = validate_sales_filter(range(from, to));
    EXPECT_TRUE(valid) << valid.message();
    return series_bucket_keys(valid->from, valid->to, *parse_series_bucket(word));
}

TEST(SeriesBuckets, KeysCoverTheRangeInShopTime) {
    using Keys = std::vector<std::string>;
    // Keys start at the bucket holding from and stop before to: 09:30 falls in the 09:00 hour, and
    // the 12:00 end adds no 12:00 key since the end is excluded.
    EXPECT_EQ(keys("2024-05-01T09:30", "2024-05-01T12:00", "hour"),
              (Keys{"2024-05-01T09:00", "2024-05-01T10:00", "2024-05-01T11:00"}));
    // Part days at either edge still get a key: 18:00 on the 1st gives 05-01 and 06:00 on the 3rd
    // gives 05-03, three keys in all.
    EXPECT_EQ(keys("2024-05-01T18:00", "2024-05-03T06:00", "day"),
              (Keys{"2024-05-01", "2024-05-02", "2024-05-03"}));
    // An end exactly on midnight adds nothing, so one whole day yields one key.
    EXPECT_EQ(keys("2024-05-01T00:00", "2024-05-02T00:00", "day"), (Keys{"2024-05-01"}));
    // Months work the same way: ending on March 1 stops at February, and starting mid-January
    // still keys January.
    EXPECT_EQ(keys("2024-01-15T00:00", "2024-03-01T00:00", "month"), (Keys{"2024-01", "2024-02"}));
    // Month keys roll over the year boundary.
    EXPECT_EQ(keys("2024-12-20T00:00", "2025-01-02T00:00", "month"), (Keys{"2024-12", "2025-01"}));
    // Even a one-minute range gets the key of the hour it lies in.
    EXPECT_EQ(keys("2024-05-01T10:00", "2024-05-01T10:01", "hour"), (Keys{"2024-05-01T10:00"}));

    // Words are matched exactly: a capital letter, a leading space, an unlisted bucket and an
    // empty word each get the same refusal.
    for (const char* word : {"Hour", " day", "week", ""}) {
        auto refused = parse_series_bucket(word);
        ASSERT_FALSE(refused) << word;
        EXPECT_EQ(refused.message(), "Choose a graph bucket of hour, day or month.");
    }
}

// Runs counter_sales_series and compute_sales_series against the database and session kept by
// testing::SalesDatabase.
class SalesSeriesTest : public testing::SalesDatabase {
  protected:
    Result<records::SalesSeries> series(const records::SalesFilter& filter,
                                        const std::string& bucket) {
        // Goes through the full counter entry point, so the access check and filter validation run
        // before any series is built.
        return counter_sales_series(state_, session_, filter, bucket);
    }
    // Orders and payments at times either side of shop midnight and of an hour, with another
    // zone offset, in the same second with and without a fraction, and one that cannot be read.
    void write_orders_and_payments() {
        // Foreign key enforcement is off for these writes and switched back on after the loop.
        exec("PRAGMA foreign_keys = OFF");
        // Picked by n % 8; the shop runs 5:30 ahead of UTC, so index 0 is 23:59:59 on 2024-03-31
        // at the shop and index 1 is exactly shop midnight of 2024-04-01.
        const char* times[] = {"2024-03-31T18:29:59Z",      "2024-03-31T18:30:00.000Z",
                               "2024-04-01T00:15:00+05:30", "2024-04-01T12:00:00Z",
                               "2024-04-01T12:00:00.250Z",  "2024-04-02T23:59:59.900+05:30",
                               "2024-04-30T18:45:00Z",      "not a time"};
        const char* statuses[] = {"received", "ready", "collected", "cancelled"};
        // Forty orders cycle times, statuses, creators, discounts, names and the trash flag on
        // different periods, so most combinations meet; orders 0, 11, 22 and 33 are trashed.
        for (int n = 0; n < 40; ++n) {
            std::string id = "o" + std::to_string(n);
            add_order({.id = id,
                       .received_at = times[n % 8],
                       .total = 10.0 + n,
                       .status = statuses[n % 4],
                       .created_by = n % 3 ? "admin-1" : "staff-1",
                       .discount = n % 5 == 0 ? 2.5 : 0.0,
                       .customer_name = n % 2 ? "Asha" : "Ravi",
                       .trashed = n % 11 == 0});
            // Together with the next line this gives no pieces when n % 3 == 1, two when n % 6 ==
            // 0 and one otherwise: n = 6 gets two, n = 4 none.
            if (n % 3 != 1) add_piece(id);
            if (n % 6 == 0) add_piece(id);
            // One payment per order, recorded at the time three places on; when n % 4 == 1 it is
            // voided at the time five places on, so n = 1 is recorded at times[4] and voided at
            // times[6].
            add_payment({.id = id + "-a",
                         .order_id = id,
                         .amount = 3.25 + n,
                         .method = n % 2 ? "upi" : "cash",
                         .recorded_at = times[(n + 3) % 8],
                         .voided_at = n % 4 == 1 ? times[(n + 5) % 8] : "",
                         .kind = n % 3 ? "advance" : "settlement"});
        }
        exec("PRAGMA foreign_keys = ON");
    }

    // The series as the reply carries it, from the kept days where they answer or from the rows.
    std::string computed(const records::SalesFilter& filter, const std::string& word,
                         bool rows_only) {
        // The bucket word is dereferenced without a check, so callers pass only accepted words.
        auto valid = validate_sales_filter(filter);
        EXPECT_TRUE(valid) << valid.message();
        // The last argument picks the path: false lets kept day figures answer for whole days,
        // true sums every row.
        auto result = compute_sales_series(writer(), *valid, *parse_series_bucket(word), rows_only);
        release_writer();
        // A failure becomes text too, so two paths failing with the same message compare equal,
        // while a failure on one path only shows as a mismatch.
        return result ? wire::encode_reply(*result).text : "failed: " + result.message();
    }
};

// Checks which spans each bucket accepts and that the access check, then the bucket word, then the
// range decide which refusal is shown.
TEST_F(SalesSeriesTest, SpanLimitsAndTheOrderOfRefusals) {
    struct Case {
        const char* from;
        const char* to;
        const char* bucket;
        const char* message;  // empty: accepted
    };
    // The hourly limit counts elapsed time: 31 days 23:59 is accepted and exactly 32 days refused.
    // 2024 is a leap year, so its 366 days fit the daily limit and one more does not. The last
    // case has both a bad range and a bad word, and the word's message wins.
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
    // With a staff session the access refusal comes before both the unreadable range and the
    // unknown word.
    sign_in_staff();
    EXPECT_EQ(series(range("x", "y"), "weekly").message(),
              "Administrator access is required to view the sales graph.");
}

TEST_F(SalesSeriesTest, PointsCountOrdersAndMoneyInTheirShopPeriods) {
    // 2024-03-31T18:45:00Z is 00:15 on 2024-04-01 at the shop.
    add_order({.id = "a", .received_at = "2024-03-31T18:45:00Z", .total = 120});
    add_piece("a");
    // p1 is recorded at 00:15 on 04-01 shop time and voided at 10:30 on 04-02, so it is collected
    // in the first point and refunded in the second; with no kind given it is summed as advance.
    add_payment({.id = "p1",
                 .order_id = "a",
                 .amount = 50,
                 .recorded_at = "2024-03-31T18:45:00Z",
                 .voided_at = "2024-04-02T05:00:00Z"});
    // p2, recorded at 11:30 on 04-02 at the shop, is a settlement and so is summed under balance.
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

    // Three shop days give three points, the last one empty.
    auto daily = series(range("2024-04-01T00:00", "2024-04-04T00:00"), "day");
    ASSERT_TRUE(daily) << daily.message();
    ASSERT_EQ(daily->points.size(), 3u);
    // First point: the order's 120.00 as 12000 minor, p1's 5000 collected, and p3's 900 refunded
    // under balance.
    const auto& first = daily->points[0].totals;
    EXPECT_EQ(daily->points[0].bucket, "2024-04-01");
    EXPECT_EQ(first.orders, 1);
    EXPECT_EQ(first.pieces, 1);
    EXPECT_EQ(first.net_billed_minor, 12000);
    EXPECT_EQ(first.collected_minor, 5000);
    EXPECT_EQ(first.advance_collected_minor, 5000);
    EXPECT_EQ(first.refunded_minor, 900);
    EXPECT_EQ(first.balance_refunded_minor, 900);
    // Second point: p1's void and p2's collection; no order was received that day.
    const auto& second = daily->points[1].totals;
    EXPECT_EQ(second.orders, 0);
    EXPECT_EQ(second.refunded_minor, 5000);
    EXPECT_EQ(second.advance_refunded_minor, 5000);
    EXPECT_EQ(second.collected_minor, 7000);
    EXPECT_EQ(second.balance_collected_minor, 7000);
    EXPECT_EQ(daily->points[2].totals.orders, 0);
    // Every point keeps collected and refunded equal to the sum of their advance and balance
    // parts.
    for (const auto& point : daily->points) {
        EXPECT_EQ(point.totals.collected_minor,
                  point.totals.advance_collected_minor + point.totals.balance_collected_minor);
        EXPECT_EQ(point.totals.refunded_minor,
                  point.totals.advance_refunded_minor + point.totals.balance_refunded_minor);
    }

    // March and April each get a point; March has no orders but holds p3's collection, and April's
    // refunds add p1's 5000 and p3's 900 to 5900.
    auto monthly = series(range("2024-03-01T00:00", "2024-05-01T00:00"), "month");
    ASSERT_TRUE(monthly);
    ASSERT_EQ(monthly->points.size(), 2u);
    EXPECT_EQ(monthly->points[0].totals.orders, 0);
    EXPECT_EQ(monthly->points[0].totals.collected_minor, 900);  // p3, taken in March
    EXPECT_EQ(monthly->points[1].bucket, "2024-04");
    EXPECT_EQ(monthly->points[1].totals.orders, 1);
    EXPECT_EQ(monthly->points[1].totals.refunded_minor, 5900);
}

// The groups as one text, in key order: each key, its row count and its sums.
std::string groups_text(std::vector<RowGroup> groups) {
    // Sorting by key makes the text independent of the order groups arrive in; keys compare as
    // optionals, so a null key sorts before any text.
    std::sort(groups.begin(), groups.end(),
              [](const RowGroup& a, const RowGroup& b) { return a.key < b.key; });
    std::string text;
    for (const auto& group : groups) {
        // Null keys print as <null>, so rows whose time gives no bucket still show and are
        // compared.
        for (const auto& key : group.key) text += key.value_or("<null>") + " ";
        text += std::to_string(group.rows);
        for (auto sum : group.sums) text += " " + std::to_string(sum);
        text += "\n";
    }
    return text;
}

// The grouped statements' rows as one text: keys first, then the counted and summed columns.
std::string grouped_text(const std::vector<storage::Row>& rows, std::size_t keys) {
    // Turns statement rows into RowGroups so both sides print through groups_text alike.
    std::vector<RowGroup> groups;
    for (const auto& row : rows) {
        RowGroup group;
        for (std::size_t i = 0; i < row.columns().size(); ++i) {
            const auto& value = row.value(i);
            // The first keys columns are keys; a value that is not text, such as SQL NULL, becomes
            // a null key.
            if (i < keys) {
                auto* text = std::get_if<std::string>(&value);
                group.key.push_back(text ? std::optional<std::string>(*text) : std::nullopt);
            } else if (row.columns()[i].name == "n") {
                group.rows = std::get<std::int64_t>(value);
            } else {
                group.sums.push_back(std::get<std::int64_t>(value));
            }
        }
        groups.push_back(std::move(group));
    }
    return groups_text(std::move(groups));
}

// Checks group_sales_rows over the series row statements against plain GROUP BY statements, for
// orders and for payments by recorded and by voided time.
TEST_F(SalesSeriesTest, RowsAddedUpByBucketEqualTheGroupedStatements) {
    write_orders_and_payments();
    std::vector<std::pair<records::SalesFilter, std::string>> cases = {
        {range("2024-03-01T00:00", "2024-06-01T00:00"), "month"},
        {range("2024-03-31T00:00", "2024-04-03T00:00"), "day"},
        {range("2024-04-01T05:00", "2024-04-01T18:00"), "hour"},
    };
    // Five copies of the daily case, at indices 3 to 7, each get one narrowing field, so each
    // filter is checked alone over the same range.
    for (int i = 0; i < 5; ++i) cases.push_back(cases[1]);
    cases[3].first.staff_id = "staff-1";
    cases[4].first.search = "asha";
    cases[5].first.statuses = {"cancelled", "ready"};
    cases[6].first.include_cancelled = true;
    cases[7].first.payment_methods = {"upi"};
    for (const auto& [filter, word] : cases) {
        SCOPED_TRACE(word + " " + filter.from + " " + filter.to);
        auto valid = validate_sales_filter(filter);
        ASSERT_TRUE(valid);
        auto bucket = parse_series_bucket(word);
        ASSERT_TRUE(bucket);
        // The reference rounds gross, discount and total to minor units per order before summing,
        // counts pieces per order, and uses COALESCE so an empty sum reads 0.
        auto orders = query_sales(
            writer(),
            "SELECT b, COUNT(*) AS n, COALESCE(SUM(g), 0) AS g, COALESCE(SUM(d), 0) AS d, "
            "COALESCE(SUM(t), 0) AS t, COALESCE(SUM(pc), 0) AS pc FROM (SELECT " +
                series_bucket_sql(*bucket, "o.received_at") +
                " AS b, CAST(ROUND(o.subtotal * 100) AS INTEGER) AS g, CAST(ROUND("
                "o.discount_amount * 100) AS INTEGER) AS d, CAST(ROUND(o.total_amount * 100) AS "
                "INTEGER) AS t, (SELECT COUNT(*) FROM order_pieces op WHERE op.order_id = o.id) "
                "AS pc FROM orders o WHERE " +
                sales_order_where(*valid) + ") GROUP BY b",
            *valid);
        ASSERT_TRUE(orders) << orders.message();
        // One key column here and two for payments, matching the key counts given to grouped_text.
        auto grouped =
            group_sales_rows(writer(), series_order_rows_sql(*valid, *bucket), *valid, 1);
        ASSERT_TRUE(grouped) << grouped.message();
        EXPECT_EQ(groups_text(*grouped), grouped_text(*orders, 1));
        // Payments are bucketed once by recorded time and once by voided time, each compared by
        // bucket and kind.
        for (const char* column : {"p.recorded_at", "p.voided_at"}) {
            SCOPED_TRACE(column);
            auto payments = query_sales(
                writer(),
                "SELECT " + series_bucket_sql(*bucket, column) +
                    " AS b, p.kind AS kind, COUNT(*) AS n, COALESCE(SUM(CAST(ROUND(p.amount * "
                    "100) AS INTEGER)), 0) AS amount FROM payments p JOIN orders o ON o.id = "
                    "p.order_id WHERE " +
                    sales_payment_where_in_days(*valid, column) + " GROUP BY b, p.kind",
                *valid);
            ASSERT_TRUE(payments) << payments.message();
            auto added = group_sales_rows(
                writer(), series_payment_rows_sql(*valid, *bucket, column), *valid, 2);
            ASSERT_TRUE(added) << added.message();
            EXPECT_EQ(groups_text(*added), grouped_text(*payments, 2));
        }
        release_writer();
    }
}

// The whole days added up from their kept figures with the edge days read row by row give the
// series of the rows, by day and by month, with edges anywhere in a day, with and without
// cancelled orders; a kept day holding a row its figures cannot say is read row by row.
TEST_F(SalesSeriesTest, KeptDaysGiveTheSeriesOfTheRows) {
    write_orders_and_payments();
    // Month cases include edges inside a day and a span of many years; day cases include edges
    // inside a day, one a minute past midnight, and a single whole day.
    std::vector<std::pair<records::SalesFilter, std::string>> cases = {
        {range("2024-03-01T00:00", "2024-06-01T00:00"), "month"},
        {range("2024-03-30T07:00", "2024-05-01T13:30"), "month"},
        {range("2016-01-01T00:00", "2025-12-31T00:00"), "month"},
        {range("2024-03-29T00:00", "2024-04-06T00:00"), "day"},
        {range("2024-03-30T18:29", "2024-04-03T00:01"), "day"},
        {range("2024-04-01T00:00", "2024-04-02T00:00"), "day"},
    };
    // Each case is repeated with include_cancelled set, so the kept figures are checked with and
    // without cancelled orders.
    for (std::size_t i = 0, n = cases.size(); i < n; ++i) {
        cases.push_back(cases[i]);
        cases.back().first.include_cancelled = true;
    }
    // Both paths must give identical reply text for every case.
    const auto expect_kept_as_rows = [&](const std::string& step) {
        for (const auto& [filter, word] : cases) {
            SCOPED_TRACE(step + ": " + word + " " + filter.from + " " + filter.to +
                         (filter.include_cancelled ? " with cancelled" : ""));
            EXPECT_EQ(computed(filter, word, false), computed(filter, word, true));
        }
    };
    expect_kept_as_rows("written");

    // The figures are read from the kept days: a kept day changed by hand shows in the series.
    const auto march_29 = range("2024-03-29T00:00", "2024-04-06T00:00");
    // The rows-only text is the reference while a kept day's net is nudged by one and then put
    // back.
    const std::string rows = computed(march_29, "day", true);
    exec("UPDATE sales_day_orders SET net = net + 1 WHERE day = 19813");  // 2024-03-31
    // The kept path now differs, showing it reads sales_day_orders rather than the rows for that
    // day.
    EXPECT_NE(computed(march_29, "day", false), rows);
    exec("UPDATE sales_day_orders SET net = net - 1 WHERE day = 19813");

    // A received time that reads as an instant but not as its date (a day number) is odd.
    add_order({.id = "odd", .received_at = "2460401.0", .total = 7});
    // The odd order is added without touching the kept figures, yet both paths must still agree,
    // so the day holding it is read row by row.
    expect_kept_as_rows("an odd time on a kept day");
}

}  // namespace
}  // namespace tavoline
