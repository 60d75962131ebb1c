#include "insights/sales_series.h"

#include <chrono>
#include <cstdio>
#include <map>

#include "insights/grouped_rows.h"
#include "insights/report_read.h"
#include "records/row_fields.h"
#include "records/row_lists.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/money.h"

namespace tavoline {
namespace {

constexpr std::int64_t kDay = 86400;

const SeriesBucket kBuckets[] = {
    {"hour", "%Y-%m-%dT%H:00", 31, "hourly"},
    {"day", "%Y-%m-%d", 366, "daily"},
    {"month", "%Y-%m", 3660, "monthly"},
};

std::string two_digits(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02u", value % 100);
    return text;
}

using Points = std::map<std::string, records::SalesSeriesPoint>;

Status read_order_points(storage::Connection& connection, const ValidSalesFilter& filter,
                         const SeriesBucket& bucket, Points& points) {
    auto groups = group_sales_rows(connection, series_order_rows_sql(filter, bucket), filter, 1);
    if (!groups) return std::move(groups).failure();
    for (const auto& group : *groups) {
        auto point = points.find(group.key[0].value_or(""));
        if (point == points.end()) continue;
        auto& totals = point->second.totals;
        totals.orders = group.rows;
        totals.gross_minor = group.sums[0];
        totals.discount_minor = group.sums[1];
        totals.net_billed_minor = group.sums[2];
        totals.pieces = group.sums[3];
    }
    return done();
}

// Collections at "p.recorded_at", refunds at "p.voided_at", each split by kind.
Status read_payment_points(storage::Connection& connection, const ValidSalesFilter& filter,
                           const SeriesBucket& bucket, std::string_view time_column,
                           Points& points) {
    bool refunds = time_column == "p.voided_at";
    auto groups = group_sales_rows(connection, series_payment_rows_sql(filter, bucket, time_column),
                                   filter, 2);
    if (!groups) return std::move(groups).failure();
    for (const auto& group : *groups) {
        auto point = points.find(group.key[0].value_or(""));
        if (point == points.end()) continue;
        const std::int64_t amount = group.sums[0];
        auto& totals = point->second.totals;
        bool advance = group.key[1].value_or("") == "advance";
        auto& total = refunds ? totals.refunded_minor : totals.collected_minor;
        auto& part =
            refunds ? (advance ? totals.advance_refunded_minor : totals.balance_refunded_minor)
                    : (advance ? totals.advance_collected_minor : totals.balance_collected_minor);
        total = saturating_add(total, amount);
        part = saturating_add(part, amount);
    }
    return done();
}

}  // namespace

Result<SeriesBucket> parse_series_bucket(std::string_view text) {
    for (const auto& bucket : kBuckets) {
        if (bucket.word == text) return bucket;
    }
    return fail("Choose a graph bucket of hour, day or month.");
}

std::string series_bucket_sql(const SeriesBucket& bucket, std::string_view column) {
    return "strftime('" + std::string(bucket.key_format) + "', " + epoch_of(column) + " + " +
           std::to_string(kShopOffsetSeconds) + ", 'unixepoch')";
}

std::string series_order_rows_sql(const ValidSalesFilter& filter, const SeriesBucket& bucket) {
    return "SELECT " + series_bucket_sql(bucket, "o.received_at") + " AS b, " +
           paise_of("o.subtotal") + " AS g, " + paise_of("o.discount_amount") + " AS d, " +
           paise_of("o.total_amount") +
           " AS t, o.piece_count AS pc FROM orders o INDEXED BY idx_orders_live_sales WHERE " +
           sales_order_where(filter, SearchTest::when_searching);
}

std::string series_payment_rows_sql(const ValidSalesFilter& filter, const SeriesBucket& bucket,
                                    std::string_view time_column) {
    std::string select = "SELECT " + series_bucket_sql(bucket, time_column) +
                         " AS b, p.kind AS kind, " + paise_of("p.amount") +
                         " AS amount FROM payments p ";
    if (auto where = sales_payment_where_without_orders(filter, time_column)) {
        return select + "WHERE " + *where;
    }
    return select + "JOIN orders o ON o.id = p.order_id WHERE " +
           sales_payment_where_in_days(filter, time_column);
}

std::vector<std::string> series_bucket_keys(const ShopDateTime& from, const ShopDateTime& to,
                                            const SeriesBucket& bucket) {
    std::vector<std::string> keys;
    std::int64_t start = from.days * kDay + from.seconds;
    std::int64_t last = to.days * kDay + to.seconds - 60;
    if (bucket.word == "hour") {
        for (std::int64_t cursor = floor_div(start, 3600) * 3600; cursor <= last; cursor += 3600) {
            std::int64_t day = floor_div(cursor, kDay);
            unsigned hour = static_cast<unsigned>((cursor - day * kDay) / 3600);
            keys.push_back(day_text(day) + "T" + two_digits(hour) + ":00");
        }
    } else if (bucket.word == "day") {
        for (std::int64_t day = floor_div(start, kDay); day <= floor_div(last, kDay); ++day) {
            keys.push_back(day_text(day));
        }
    } else {
        using namespace std::chrono;
        year_month first{year_month_day(sys_days(days(floor_div(start, kDay)))).year(),
                         year_month_day(sys_days(days(floor_div(start, kDay)))).month()};
        year_month_day end_date{sys_days(days(floor_div(last, kDay)))};
        year_month final_month{end_date.year(), end_date.month()};
        for (year_month cursor = first; cursor <= final_month; cursor += months(1)) {
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02u", int(cursor.year()),
                          unsigned(cursor.month()));
            keys.push_back(text);
        }
    }
    return keys;
}

Result<records::SalesSeries> counter_sales_series(const DatabaseState& state,
                                                  CounterSession& session,
                                                  records::SalesFilter filter, std::string word) {
    constexpr std::string_view kAction = "view the sales graph";
    if (auto account = session_role_check(session, kAction); !account) {
        return std::move(account).failure();
    }
    auto bucket = parse_series_bucket(word);
    if (!bucket) return std::move(bucket).failure();
    auto valid = validate_sales_filter(filter);
    if (!valid) return std::move(valid).failure();
    auto read = begin_report_read(state, session, kAction);
    if (!read) return std::move(read).failure();
    auto series = [&]() -> Result<records::SalesSeries> {
        std::int64_t span = (valid->to.days * kDay + valid->to.seconds) -
                            (valid->from.days * kDay + valid->from.seconds);
        if (span / kDay > bucket->longest_days) {
            return fail("A " + std::string(bucket->range_word) + " graph can cover at most " +
                        std::to_string(bucket->longest_days) +
                        " days. Choose a shorter range or a wider bucket.");
        }
        Points points;
        for (auto& key : series_bucket_keys(valid->from, valid->to, *bucket)) {
            records::SalesSeriesPoint point;
            point.bucket = key;
            points.emplace(std::move(key), std::move(point));
        }
        auto& connection = read->connection();
        if (auto step = read_order_points(connection, *valid, *bucket, points); !step) {
            return std::move(step).failure();
        }
        for (std::string_view column : {"p.recorded_at", "p.voided_at"}) {
            if (auto step = read_payment_points(connection, *valid, *bucket, column, points);
                !step) {
                return std::move(step).failure();
            }
        }
        records::SalesSeries result;
        result.bucket = std::string(bucket->word);
        result.points = records::collect_map_values(std::move(points));
        return result;
    }();
    return end_report_read(*read, std::move(series));
}

}  // namespace tavoline
