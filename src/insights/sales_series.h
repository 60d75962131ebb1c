#pragma once
// The figures behind the sales graph: one point per hour, day or month of shop time over the
// filter's range, every period present (zeros where nothing happened).

#include <string>
#include <string_view>
#include <vector>

#include "insights/report_records.h"
#include "insights/sales_conditions.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

struct SeriesBucket {
    std::string_view word;        // "hour", "day", "month"
    std::string_view key_format;  // strftime format of a key
    std::int64_t longest_days;    // whole days a range may span
    std::string_view range_word;  // "hourly", "daily", "monthly"
};

Result<SeriesBucket> parse_series_bucket(std::string_view text);
// The SQL expression of a stored UTC time's key in shop time.
std::string series_bucket_sql(const SeriesBucket& bucket, std::string_view column);
// The row statements of a series, each added up by bucket in the program: the matching orders
// (bucket, then gross, discount, net and piece count) and the period's payments at `time_column`
// (bucket, kind, then amount).
std::string series_order_rows_sql(const ValidSalesFilter& filter, const SeriesBucket& bucket);
std::string series_payment_rows_sql(const ValidSalesFilter& filter, const SeriesBucket& bucket,
                                    std::string_view time_column);
// The kept figures of the shop days [?1, ?2) that a daily or monthly series adds up instead of the
// rows of whole days: the orders' (day, odd, then count, gross, discount, net and pieces; cancelled
// orders only with `cancelled`) and the payments' (kind, day, odd, then the amounts taken and
// voided on the day).
std::string kept_series_order_sql(bool cancelled);
std::string kept_series_payment_sql();
// Every key from `from` to `to` (exclusive), in order; always at least one.
std::vector<std::string> series_bucket_keys(const ShopDateTime& from, const ShopDateTime& to,
                                            const SeriesBucket& bucket);

// The series of a valid filter on the caller's read: the whole days inside the range from their
// kept figures and the days at its edges row by row where those answer exactly, else (and always
// with `rows_only`) every row of the range.
Result<records::SalesSeries> compute_sales_series(storage::Connection& connection,
                                                  const ValidSalesFilter& filter,
                                                  const SeriesBucket& bucket, bool rows_only);

Result<records::SalesSeries> counter_sales_series(const DatabaseState& state,
                                                  CounterSession& session,
                                                  records::SalesFilter filter, std::string bucket);

}  // namespace tavoline
