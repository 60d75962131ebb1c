/*
 * Builds the sales graph. compute_sales_series first checks that the range fits the bucket's
 * longest span, then seeds an ordered map with a zero point for every bucket key. It fills that
 * map one of two ways: from the kept per-day figures for the whole days inside the range plus row
 * reads of the two edge stretches, or from the rows of the whole range. Row reads group orders by
 * bucket, and payments by bucket and kind, adding only into points that already exist, so keys
 * outside the seeded set are dropped. The kept path is all or nothing: any doubt yields none and
 * the rows answer instead. counter_sales_series parses the bucket word and runs the computation
 * through run_sales_report.
 */
#include "insights/sales_series.h"

#include <chrono>
#include <cstdio>
#include <map>
#include <optional>

#include "insights/grouped_rows.h"
#include "insights/kept_sales_days.h"
#include "insights/report_read.h"
#include "orders/payment_vocabulary.h"
#include "orders/shop_day.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "support/money.h"
#include "support/utf8.h"
#include "wire/row_fields.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

// Points are matched by key text, so each strftime format here must produce exactly the keys that
// series_bucket_keys builds for its bucket. For example, hourly keys end in "T", two hour digits
// and ":00".
const SeriesBucket kBuckets[] = {
    {"hour", "%Y-%m-%dT%H:00", 31, "hourly"},
    {"day", "%Y-%m-%d", 366, "daily"},
    {"month", "%Y-%m", 3660, "monthly"},
};

std::string two_digits(unsigned value) {
    char text[8];
    // Taking the value modulo 100 keeps the output to two digits inside the buffer; for example 7
    // becomes "07".
    std::snprintf(text, sizeof text, "%02u", value % 100);
    return text;
}

using Points = std::map<std::string, records::SalesSeriesPoint>;

Status read_order_points(storage::Connection& connection, const ValidSalesFilter& filter,
                         const SeriesBucket& bucket, Points& points) {
    auto groups = group_sales_rows(connection, series_order_rows_sql(filter, bucket), filter, 1);
    if (!groups) return std::move(groups).failure();
    for (const auto& group : *groups) {
        // A bucket outside the seeded keys, including a NULL key read as "", is skipped.
        auto point = points.find(group.key[0].value_or(""));
        if (point == points.end()) continue;
        auto& totals = point->second.totals;
        // These are assigned rather than added: each read starts from zero points with one group
        // per bucket, and add_totals combines separate reads where needed.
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
    // Only the exact column text "p.voided_at" marks refunds; any other column is summed as
    // collections.
    bool refunds = time_column == "p.voided_at";
    auto groups = group_sales_rows(connection, series_payment_rows_sql(filter, bucket, time_column),
                                   filter, 2);
    if (!groups) return std::move(groups).failure();
    for (const auto& group : *groups) {
        auto point = points.find(group.key[0].value_or(""));
        if (point == points.end()) continue;
        const std::int64_t amount = group.sums[0];
        auto& totals = point->second.totals;
        // Every kind other than the advance kind, NULL included, counts toward the balance part.
        bool advance = group.key[1].value_or("") == orders::kAdvancePayment;
        auto& total = refunds ? totals.refunded_minor : totals.collected_minor;
        auto& part =
            refunds ? (advance ? totals.advance_refunded_minor : totals.balance_refunded_minor)
                    : (advance ? totals.advance_collected_minor : totals.balance_collected_minor);
        // A bucket gets one group per kind, so amounts are added. For example, advance 500 and
        // balance 300 in one hour make collected 800.
        total = saturating_add(total, amount);
        part = saturating_add(part, amount);
    }
    return done();
}

bool add_checked(std::int64_t& total, std::int64_t amount) {
    // On overflow the builtin leaves the wrapped sum in `total` and the function returns false;
    // callers then discard the whole result.
    return !__builtin_add_overflow(total, amount, &total);
}

bool add_totals(records::SalesTotals& into, const records::SalesTotals& more) {
    // The && chain stops at the first overflowing field and leaves the later fields untouched.
    // That partial state is safe only because any false return abandons the kept points.
    return add_checked(into.orders, more.orders) && add_checked(into.pieces, more.pieces) &&
           add_checked(into.gross_minor, more.gross_minor) &&
           add_checked(into.discount_minor, more.discount_minor) &&
           add_checked(into.net_billed_minor, more.net_billed_minor) &&
           add_checked(into.collected_minor, more.collected_minor) &&
           add_checked(into.refunded_minor, more.refunded_minor) &&
           add_checked(into.advance_collected_minor, more.advance_collected_minor) &&
           add_checked(into.balance_collected_minor, more.balance_collected_minor) &&
           add_checked(into.advance_refunded_minor, more.advance_refunded_minor) &&
           add_checked(into.balance_refunded_minor, more.balance_refunded_minor);
}

// A kept day's key: the day's own date, or its month.
std::string kept_day_key(std::int64_t day, const SeriesBucket& bucket) {
    // For month buckets this keeps the first seven characters, the year and month, to match the
    // "%Y-%m" key.
    std::string key = day_text(day);
    if (bucket.word == "month") key.resize(7);
    return key;
}

// The integers of a kept row from column `first` on, or none where one is not an integer.
std::optional<std::vector<std::int64_t>> kept_integers(const storage::RowCells& row,
                                                       std::size_t first) {
    std::vector<std::int64_t> values;
    for (std::size_t i = first; i < row.size(); ++i) {
        auto value = row.optional_integer(i);
        // A read failure or a NULL cell makes the whole row unusable.
        if (!value || !*value) return std::nullopt;
        values.push_back(**value);
    }
    return values;
}

// Adds the kept figures of the days to their points. False where they cannot say what the rows
// would: a row the figures do not hold (`odd`), a value that is not an integer, a sum past the
// 64-bit range.
Result<bool> add_kept_days(storage::Connection& connection, const ValidSalesFilter& filter,
                           const SeriesBucket& bucket, const KeptSalesDays& days, Points& points) {
    bool exact = true;
    const auto add_row = [&](const storage::RowCells& row, bool orders) -> Status {
        // Payment rows begin with their kind text, so their integers start at column 1. In both
        // row shapes v[0] is the day and v[1] is odd.
        auto values = kept_integers(row, orders ? 0 : 1);
        // day, odd, then the figures
        if (!values || (*values)[1] != 0) {
            exact = false;
            // This failure only stops the row walk; `exact` tells the caller it was a declined
            // answer rather than a database fault.
            return fail("odd");
        }
        const auto& v = *values;
        // A kept day whose key is not among the seeded points means the kept figures do not fit
        // the range.
        auto point = points.find(kept_day_key(v[0], bucket));
        if (point == points.end()) {
            exact = false;
            return fail("odd");
        }
        auto& totals = point->second.totals;
        records::SalesTotals more;
        if (orders) {
            more.orders = v[2];
            more.gross_minor = v[3];
            more.discount_minor = v[4];
            more.net_billed_minor = v[5];
            more.pieces = v[6];
        } else {
            auto kind = row.optional_text(0);
            // The kind must be present, text and valid UTF-8 before it is compared.
            if (!kind || !*kind || !is_valid_utf8(**kind)) {
                exact = false;
                return fail("odd");
            }
            const bool advance = **kind == orders::kAdvancePayment;
            // The amount taken counts in collected and in exactly one of its two parts; the voided
            // amount does the same for refunds.
            more.collected_minor = v[2];
            (advance ? more.advance_collected_minor : more.balance_collected_minor) = v[2];
            more.refunded_minor = v[3];
            (advance ? more.advance_refunded_minor : more.balance_refunded_minor) = v[3];
        }
        if (!add_totals(totals, more)) {
            exact = false;
            return fail("overflow");
        }
        return done();
    };
    // Orders are read first, then payments, both into the same points over the same half-open day
    // range.
    for (bool orders : {true, false}) {
        auto walked = connection.for_each_row(
            orders ? kept_series_order_sql(filter.include_cancelled) : kept_series_payment_sql(),
            {days.first, days.end},
            [&](const storage::RowCells& row) { return add_row(row, orders); });
        // This is checked before `walked` because a failure from add_row also fails the walk. A
        // declined answer returns false, and only a genuine read error becomes a failure.
        if (!exact) return false;
        if (!walked) return fail(db_error_text(walked.message()));
    }
    return true;
}

Status read_row_points(storage::Connection& connection, const ValidSalesFilter& filter,
                       const SeriesBucket& bucket, Points& points) {
    if (auto step = read_order_points(connection, filter, bucket, points); !step) {
        return std::move(step).failure();
    }
    for (std::string_view column : {"p.recorded_at", "p.voided_at"}) {
        if (auto step = read_payment_points(connection, filter, bucket, column, points); !step) {
            return std::move(step).failure();
        }
    }
    return done();
}

// The points from the kept figures of the whole days inside the range, the days at its edges read
// row by row, or none where the kept figures cannot give exactly the points of the rows: an hourly
// graph, a filter beyond the range, a range without kept days, a kept day they do not answer, a
// sum past the 64-bit range, or a failure reading the edge days (the rows then give their own
// answer).
Result<std::optional<Points>> kept_points(storage::Connection& connection,
                                          const ValidSalesFilter& filter,
                                          const SeriesBucket& bucket, const Points& empty) {
    using Answer = std::optional<Points>;
    // Hourly graphs, and filters that narrow more than the range, always go to the rows.
    if (bucket.word == "hour" || !only_a_range(filter)) return Answer();
    auto days = kept_sales_days(*filter.range);
    // No whole kept day lies inside the range.
    if (!days) return Answer();
    // The kept figures start from a copy of the seeded zero points.
    Points points = empty;
    auto kept = add_kept_days(connection, filter, bucket, *days, points);
    if (!kept) return std::move(kept).failure();
    if (!*kept) return Answer();
    // The two edges run from the range start to the first kept day's start, and from the start of
    // the exclusive end day to the range end.
    for (const auto& [from, to] :
         {std::pair{filter.range->first, orders::shop_day_start(days->first)},
          std::pair{orders::shop_day_start(days->end), filter.range->second}}) {
        Points edge = empty;
        // A failed edge read means falling back to the rows, not reporting an error.
        if (!read_row_points(connection, sales_filter_within(filter, from, to), bucket, edge)) {
            return Answer();
        }
        for (const auto& [key, point] : edge) {
            // Each edge map was copied from the same seeded points, so every one of its keys
            // exists in `points`.
            if (!add_totals(points.at(key).totals, point.totals)) return Answer();
        }
    }
    return Answer(std::move(points));
}

}  // namespace

Result<SeriesBucket> parse_series_bucket(std::string_view text) {
    for (const auto& bucket : kBuckets) {
        // The search is linear over the three fixed buckets, comparing the exact word.
        if (bucket.word == text) return bucket;
    }
    return fail("Choose a graph bucket of hour, day or month.");
}

std::string series_bucket_sql(const SeriesBucket& bucket, std::string_view column) {
    // The shop offset is added to the epoch seconds before formatting as UTC, so keys fall in shop
    // time. For example, with an offset of 19800 a stored 20:00 UTC lands in the next day's 01:00
    // bucket.
    return "strftime('" + std::string(bucket.key_format) + "', " + epoch_of(column) + " + " +
           std::to_string(orders::kShopOffsetSeconds) + ", 'unixepoch')";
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
    // When the filter needs no order columns, payments are read alone; otherwise they are joined
    // to their orders.
    if (auto where = sales_payment_where_without_orders(filter, time_column)) {
        return select + "WHERE " + *where;
    }
    return select + "JOIN orders o ON o.id = p.order_id WHERE " +
           sales_payment_where_in_days(filter, time_column);
}

std::string kept_series_order_sql(bool cancelled) {
    return std::string(
               "SELECT day, odd, orders, gross, discount, net, pieces FROM sales_day_orders WHERE "
               "day >= ?1 AND day < ?2") +
           (cancelled ? "" : " AND status <> 'cancelled'");
}

std::string kept_series_payment_sql() {
    return "SELECT kind, day, odd, taken_amount, voided_amount FROM sales_day_payments WHERE day "
           ">= ?1 AND day < ?2";
}

std::vector<std::string> series_bucket_keys(const ShopDateTime& from, const ShopDateTime& to,
                                            const SeriesBucket& bucket) {
    std::vector<std::string> keys;
    std::int64_t start = from.days * orders::kDaySeconds + from.seconds;
    // The last key is taken from one minute before the end, so a range ending at midnight gets no
    // bucket for the day that starts then.
    std::int64_t last = to.days * orders::kDaySeconds + to.seconds - 60;
    if (bucket.word == "hour") {
        // floor_div rounds toward minus infinity, so the first hour key is right for starts before
        // the epoch as well.
        for (std::int64_t cursor = orders::floor_div(start, 3600) * 3600; cursor <= last;
             cursor += 3600) {
            std::int64_t day = orders::floor_div(cursor, orders::kDaySeconds);
            // The cursor is whole hours from the start of its day, so this is 0 to 23.
            unsigned hour = static_cast<unsigned>((cursor - day * orders::kDaySeconds) / 3600);
            keys.push_back(day_text(day) + "T" + two_digits(hour) + ":00");
        }
    } else if (bucket.word == "day") {
        for (std::int64_t day = orders::floor_div(start, orders::kDaySeconds);
             day <= orders::floor_div(last, orders::kDaySeconds); ++day) {
            keys.push_back(day_text(day));
        }
    } else {
        using namespace std::chrono;
        // The first month is taken from the start's shop date.
        year_month first{
            year_month_day(sys_days(days(orders::floor_div(start, orders::kDaySeconds)))).year(),
            year_month_day(sys_days(days(orders::floor_div(start, orders::kDaySeconds)))).month()};
        year_month_day end_date{sys_days(days(orders::floor_div(last, orders::kDaySeconds)))};
        year_month final_month{end_date.year(), end_date.month()};
        // year_month arithmetic steps by calendar month, so December is followed by January of the
        // next year.
        for (year_month cursor = first; cursor <= final_month; cursor += months(1)) {
            char text[16];
            std::snprintf(text, sizeof text, "%04d-%02u", int(cursor.year()),
                          unsigned(cursor.month()));
            keys.push_back(text);
        }
    }
    return keys;
}

Result<records::SalesSeries> compute_sales_series(storage::Connection& connection,
                                                  const ValidSalesFilter& filter,
                                                  const SeriesBucket& bucket, bool rows_only) {
    std::int64_t span = (filter.to.days * orders::kDaySeconds + filter.to.seconds) -
                        (filter.from.days * orders::kDaySeconds + filter.from.seconds);
    // Whole days are counted by truncating division. For example, an hourly range of 31 days 23
    // hours passes the 31-day limit, while one of 32 days fails.
    if (span / orders::kDaySeconds > bucket.longest_days) {
        return fail("A " + std::string(bucket.range_word) + " graph can cover at most " +
                    std::to_string(bucket.longest_days) +
                    " days. Choose a shorter range or a wider bucket.");
    }
    Points points;
    for (auto& key : series_bucket_keys(filter.from, filter.to, bucket)) {
        records::SalesSeriesPoint point;
        point.bucket = key;
        points.emplace(std::move(key), std::move(point));
    }
    std::optional<Points> kept;
    if (!rows_only) {
        // The seeded zero points are passed in as the base of the kept answer.
        auto from_days = kept_points(connection, filter, bucket, points);
        if (!from_days) return std::move(from_days).failure();
        kept = std::move(*from_days);
    }
    // A kept answer replaces the points outright; without one, every row of the range is read into
    // the seeded zeros.
    if (kept) {
        points = std::move(*kept);
    } else if (auto step = read_row_points(connection, filter, bucket, points); !step) {
        return std::move(step).failure();
    }
    records::SalesSeries result;
    result.bucket = std::string(bucket.word);
    // The map orders keys as text, and the zero-padded year-first keys make that order
    // chronological.
    result.points = wire::collect_map_values(std::move(points));
    return result;
}

Result<records::SalesSeries> counter_sales_series(const DatabaseState& state,
                                                  CounterSession& session,
                                                  records::SalesFilter filter, std::string word) {
    auto bucket = parse_series_bucket(word);
    // An unknown bucket word becomes the check status given to run_sales_report rather than an
    // early return.
    return run_sales_report(state, session, "view the sales graph", filter,
                            bucket ? done() : Status(bucket.failure()),
                            [&](storage::Connection& connection, const ValidSalesFilter& valid) {
                                return compute_sales_series(connection, valid, *bucket, false);
                            });
}

}  // namespace tavoline
