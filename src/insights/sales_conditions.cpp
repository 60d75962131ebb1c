/*
 * Turns a sales filter as received into a ValidSalesFilter and builds the SQL condition texts that
 * the sales reports join into their queries. It also holds small helpers for time and amounts. The
 * condition texts read three bound parameters, ?1 the staff id, ?2 the text pattern and ?3 the
 * phone pattern, which query_sales binds in that order. A query built from them therefore needs
 * those three bindings. Vocabulary words enter the SQL as quoted literals. Times enter as integer
 * epochs for the index and as date texts for a looser per-row test.
 */
#include "insights/sales_conditions.h"

#include <algorithm>
#include <chrono>

#include "orders/customer_identity.h"
#include "orders/order_statuses.h"
#include "orders/payment_vocabulary.h"
#include "orders/shop_day.h"
#include "storage/database_error.h"
#include "support/decimal_digits.h"
#include "support/unicode_text.h"
#include "support/utf8.h"

namespace tavoline {
namespace {

// 3661 × 86400 seconds. validate_sales_filter refuses any span equal to it or longer.
constexpr std::int64_t kLongestSpan = 316310400;  // 3661 days
// Both limits are counted in code points, as code_point_count counts them.
constexpr std::size_t kLongestStaffId = 100;
constexpr std::size_t kLongestSearch = 100;

// Reads a run of ASCII digits as a number; any other character gives none. parse_shop_time passes
// it only slices of 2 or 4 characters, so the value stays at most 9999.
std::optional<int> two_or_four_digits(std::string_view text) {
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Exactly "YYYY-MM-DDTHH:MM", a real date and time, years 2000 to 2100.
std::optional<ShopDateTime> parse_shop_time(std::string_view text) {
    // The layout is checked first: 16 characters, with the separators at 4, 7, 10 and 13, so the
    // slices below hold only the digit places. "2026-03-05T09:30" gives year 2026, month 3, day 5
    // and 9*3600 + 30*60 = 34200 seconds.
    if (text.size() != 16 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':') {
        return std::nullopt;
    }
    auto year = two_or_four_digits(text.substr(0, 4));
    auto month = two_or_four_digits(text.substr(5, 2));
    auto day = two_or_four_digits(text.substr(8, 2));
    auto hour = two_or_four_digits(text.substr(11, 2));
    auto minute = two_or_four_digits(text.substr(14, 2));
    if (!year || !month || !day || !hour || !minute) return std::nullopt;
    if (*year < 2000 || *year > 2100 || *hour > 23 || *minute > 59) return std::nullopt;
    // The ranges of month and day are left to year_month_day::ok, which refuses month 13 and dates
    // such as "2026-02-30".
    std::chrono::year_month_day date{std::chrono::year(*year),
                                     std::chrono::month(static_cast<unsigned>(*month)),
                                     std::chrono::day(static_cast<unsigned>(*day))};
    if (!date.ok()) return std::nullopt;
    // days is counted from 1970-01-01 by sys_days, and seconds from the start of that day.
    return ShopDateTime{std::chrono::sys_days(date).time_since_epoch().count(),
                        *hour * 3600 + *minute * 60};
}

// Puts each word in single quotes and separates them with commas: {"cash","upi"} gives
// 'cash','upi'. An empty list gives empty text, so callers add the IN test only when the list is
// not empty.
std::string quoted_list(const std::vector<std::string>& words) {
    std::string list;
    for (const auto& word : words) {
        if (!list.empty()) list += ",";
        list += "'" + word + "'";
    }
    return list;
}

// Puts " AND " between the parts, with nothing before the first part or after the last.
std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const auto& part : parts) {
        if (!text.empty()) text += " AND ";
        text += part;
    }
    return text;
}

// The range is half-open: (100, 200) keeps epochs 100 to 199. The epoch expression is written out
// once for each bound.
std::string range_condition(std::string_view column, std::pair<std::int64_t, std::int64_t> range) {
    std::string e = epoch_of(column);
    return e + " >= " + std::to_string(range.first) + " AND " + e + " < " +
           std::to_string(range.second);
}

// Used both to drop duplicates and to test a status list for "cancelled".
bool contains(const std::vector<std::string>& words, std::string_view word) {
    return std::find(words.begin(), words.end(), word) != words.end();
}

// The search test of a filter without a search text, where both patterns are bound NULL.
const char* const kUnusedSearchTest = "(?2 IS NULL AND ?3 IS NULL)";

// Allows any digit that decimal_digit_value recognises, plus space, parentheses, plus, minus and
// dot.
bool phone_character(char32_t c) {
    return decimal_digit_value(c) || c == U' ' || c == U'(' || c == U')' || c == U'+' ||
           c == U'-' || c == U'.';
}

}  // namespace

// shop_day_start gives the epoch at which shop day `days` begins, and the seconds into that day
// are added to it.
std::int64_t shop_time_to_epoch(const ShopDateTime& time) {
    return orders::shop_day_start(time.days) + time.seconds;
}

// Returns empty text for day counts beyond ±2e9 and for years outside 0 to 9999. Day 0 gives
// "1970-01-01", and ten characters and a terminator fit in text[16].
std::string day_text(std::int64_t days) {
    // About 5.8 million years either way stays inside the calendar's arithmetic.
    if (days < -2'000'000'000 || days > 2'000'000'000) return "";
    std::chrono::year_month_day date{std::chrono::sys_days(std::chrono::days(days))};
    if (!date.ok() || int(date.year()) < 0 || int(date.year()) > 9999) return "";
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(date.year()), unsigned(date.month()),
                  unsigned(date.day()));
    return text;
}

// The instant is turned into a day count with orders::floor_div by kDaySeconds, and day_text
// writes that day as text.
std::string epoch_to_utc_date_text(std::int64_t seconds) {
    return day_text(orders::floor_div(seconds, orders::kDaySeconds));
}

// SQLite's strftime('%s') gives seconds since 1970 as text, and the CAST makes them an integer. A
// NULL or unparsable column gives NULL, so every comparison built on it fails.
std::string epoch_of(std::string_view column) {
    return "CAST(strftime('%s', " + std::string(column) + ") AS INTEGER)";
}

// Correlated on o.id, so the enclosing query must name its orders table `o`. MAX over no matching
// audit rows gives NULL.
std::string latest_order_audit_time(std::string_view action) {
    return "(SELECT MAX(a.created_at) FROM counter_audit a WHERE a.entity_type = 'order' AND "
           "a.entity_id = o.id AND a.action = '" +
           std::string(action) + "')";
}

// Scales to hundredths and rounds, so a column holding 12.5 gives 1250.
std::string paise_of(std::string_view column) {
    return "CAST(ROUND(" + std::string(column) + " * 100) AS INTEGER)";
}

// Trims each given word and requires an exact match with one of `allowed`. Duplicates collapse and
// the result is sorted: {" upi", "cash", "upi"} gives {"cash", "upi"}. The count check runs on the
// given list before duplicates collapse.
Result<std::vector<std::string>> check_filter_values(std::string_view label,
                                                     std::span<const std::string_view> allowed,
                                                     const std::vector<std::string>& given) {
    if (given.size() > allowed.size()) {
        return fail("Too many " + std::string(label) + " filters.");
    }
    std::vector<std::string> words;
    for (const auto& entry : given) {
        std::string trimmed = trim_white_space(entry);
        auto match = std::find(allowed.begin(), allowed.end(), trimmed);
        if (match == allowed.end()) {
            // The message quotes the untrimmed entry, cut by utf8_prefix to 30.
            return fail("Unknown " + std::string(label) + " '" +
                        std::string(utf8_prefix(entry, 30)) + "'.");
        }
        if (!contains(words, *match)) words.emplace_back(*match);
    }
    std::sort(words.begin(), words.end());
    return words;
}

Result<std::optional<std::pair<std::string, std::string>>> sales_search_patterns(
    const std::optional<std::string>& search) {
    using Patterns = std::optional<std::pair<std::string, std::string>>;
    // Both none and blank text mean no search. No patterns come back, and ?2 and ?3 stay NULL.
    if (!search) return Patterns();
    std::string trimmed = trim_white_space(*search);
    if (trimmed.empty()) return Patterns();
    if (code_point_count(trimmed) > kLongestSearch) {
        return fail("The search text is too long (100 characters at most).");
    }
    std::string text_pattern = like_contains_pattern(trimmed);
    std::string digits;
    bool phone_like = true;
    // Walks the code points. A digit of any script is kept as its ASCII digit, and a single
    // character outside phone_character makes the text not phone-like.
    for (std::size_t at = 0; at < trimmed.size();) {
        char32_t c = next_code_point(trimmed, at);
        if (auto value = decimal_digit_value(c)) digits.push_back(static_cast<char>('0' + *value));
        if (!phone_character(c)) phone_like = false;
    }
    digits = orders::strip_phone_prefix(digits);
    // Searching "(987) 654-3210" keeps digits 9876543210, and strip_phone_prefix then shapes them
    // into %digits%. "ab12", which is not phone-like, and "12", which has too few digits, use the
    // text pattern for phones too.
    std::string phone_pattern =
        phone_like && digits.size() >= 3 ? "%" + digits + "%" : text_pattern;
    return Patterns(std::in_place, std::move(text_pattern), std::move(phone_pattern));
}

Result<ValidSalesFilter> validate_sales_filter(const records::SalesFilter& filter) {
    // The checks run in this order and the first refusal is returned: from, to, their order, the
    // span, methods, statuses, staff id, then search.
    auto from = parse_shop_time(filter.from);
    if (!from) return fail("From must be a shop-time date and time like 2026-03-05T09:30.");
    auto to = parse_shop_time(filter.to);
    if (!to) return fail("To must be a shop-time date and time like 2026-03-05T09:30.");
    std::int64_t from_epoch = shop_time_to_epoch(*from);
    std::int64_t to_epoch = shop_time_to_epoch(*to);
    // Equal ends are refused, for example 09:30 to 09:30 on the same day.
    if (to_epoch <= from_epoch) return fail("The end of the range must be after its start.");
    if (to_epoch - from_epoch >= kLongestSpan) return fail("Choose a range of at most 10 years.");
    auto methods = check_filter_values("payment method", orders::kStoredPaymentMethods,
                                       filter.payment_methods);
    if (!methods) return std::move(methods).failure();
    auto statuses = check_filter_values("status", orders::kOrderStatuses, filter.statuses);
    if (!statuses) return std::move(statuses).failure();
    std::optional<std::string> staff_id;
    if (filter.staff_id) {
        std::string trimmed = trim_white_space(*filter.staff_id);
        if (code_point_count(trimmed) > kLongestStaffId) {
            return fail("The staff filter is invalid.");
        }
        // A blank staff id means no staff filter, and ?1 is then bound NULL.
        if (!trimmed.empty()) staff_id = std::move(trimmed);
    }
    auto patterns = sales_search_patterns(filter.search);
    if (!patterns) return std::move(patterns).failure();

    // range and day_bounds come from unfiltered_sales_filter. The checked choices are then copied
    // onto it.
    ValidSalesFilter valid = unfiltered_sales_filter(*from, *to);
    valid.payment_methods = std::move(*methods);
    valid.statuses = std::move(*statuses);
    valid.staff_id = std::move(staff_id);
    if (*patterns) {
        valid.text_pattern = std::move((*patterns)->first);
        valid.phone_pattern = std::move((*patterns)->second);
    }
    valid.discounted_only = filter.discounted_only;
    valid.include_cancelled = filter.include_cancelled;
    return valid;
}

// range holds [from, to) in epoch seconds. day_bounds are UTC date texts taken kDaySeconds before
// `from` and after `to`, so the textual date test stays looser than the instant range on both
// sides.
ValidSalesFilter unfiltered_sales_filter(const ShopDateTime& from, const ShopDateTime& to) {
    ValidSalesFilter filter;
    std::int64_t from_epoch = shop_time_to_epoch(from);
    std::int64_t to_epoch = shop_time_to_epoch(to);
    filter.range.emplace(from_epoch, to_epoch);
    filter.day_bounds.emplace(epoch_to_utc_date_text(from_epoch - orders::kDaySeconds),
                              epoch_to_utc_date_text(to_epoch + orders::kDaySeconds));
    filter.from = from;
    filter.to = to;
    return filter;
}

ValidSalesFilter dashboard_ranges() {
    // Days 0 and 1 only fill `from` and `to`. range and day_bounds are dropped, so the where
    // builders add no time test of their own, and cancelled orders are kept.
    ValidSalesFilter filter = unfiltered_sales_filter({0, 0}, {1, 0});
    filter.range.reset();
    filter.day_bounds.reset();
    filter.include_cancelled = true;
    return filter;
}

std::vector<std::string> sales_common_conditions(const ValidSalesFilter& filter,
                                                 bool with_method_test, SearchTest search) {
    // Trashed orders are always dropped, and a search test always appears, so ?2 and ?3 are always
    // named. With SearchTest::when_searching and no search text, the fixed NULL test is used.
    // Otherwise the OR test lets every row through when ?2 is NULL, or matches the number and name
    // on ?2 and the phone on ?3.
    std::vector<std::string> conditions = {
        "o.trashed_at IS NULL",
        search == SearchTest::when_searching && !filter.text_pattern
            ? kUnusedSearchTest
            : "(?2 IS NULL OR o.order_number LIKE ?2 ESCAPE '\\' OR o.customer_name LIKE ?2 ESCAPE "
              "'\\' OR o.customer_phone LIKE ?3 ESCAPE '\\')"};
    // A discount rounds to hundredths before the test, so 0.004 gives 0 and does not count.
    if (filter.discounted_only) conditions.push_back(paise_of("o.discount_amount") + " > 0");
    // The methods become an EXISTS over the order's payments. Payment queries test p.method
    // themselves and pass false here.
    if (with_method_test && !filter.payment_methods.empty()) {
        conditions.push_back(
            "EXISTS (SELECT 1 FROM payments pm WHERE pm.order_id = o.id AND pm.method IN (" +
            quoted_list(filter.payment_methods) + "))");
    }
    return conditions;
}

std::string sales_order_where(const ValidSalesFilter& filter, SearchTest search) {
    std::vector<std::string> parts;
    if (filter.range) parts.push_back(range_condition("o.received_at", *filter.range));
    // The instant range above picks the index; the dates only confirm each row, so that the
    // planner never walks every order between two dates years apart for a slice of one day.
    if (filter.day_bounds) {
        parts.push_back("+o.received_at >= '" + filter.day_bounds->first +
                        "' AND +o.received_at < '" + filter.day_bounds->second + "'");
    }
    // ?1 is the staff id; when it is NULL, every creator passes.
    parts.push_back("(?1 IS NULL OR o.created_by = ?1)");
    for (auto& condition : sales_common_conditions(filter, true, search)) {
        parts.push_back(condition);
    }
    if (!filter.statuses.empty()) {
        parts.push_back("o.status IN (" + quoted_list(filter.statuses) + ")");
    }
    // Cancelled orders are dropped unless include_cancelled is set or the status list names
    // "cancelled". Statuses {"cancelled"} keep them even with include_cancelled false.
    if (!filter.include_cancelled && !contains(filter.statuses, "cancelled")) {
        parts.push_back("o.status <> 'cancelled'");
    }
    return joined(parts);
}

// Written for a query that joins payments `p` to orders `o`. Staff is p.recorded_by, methods are
// tested directly on p.method, and time is read from `time_column`.
std::string sales_payment_where(const ValidSalesFilter& filter, std::string_view time_column) {
    std::vector<std::string> parts;
    if (filter.range) parts.push_back(range_condition(time_column, *filter.range));
    parts.push_back("(?1 IS NULL OR p.recorded_by = ?1)");
    for (auto& condition : sales_common_conditions(filter, false)) parts.push_back(condition);
    if (!filter.payment_methods.empty()) {
        parts.push_back("p.method IN (" + quoted_list(filter.payment_methods) + ")");
    }
    if (!filter.statuses.empty()) {
        parts.push_back("o.status IN (" + quoted_list(filter.statuses) + ")");
    }
    return joined(parts);
}

std::string sales_payment_where_in_days(const ValidSalesFilter& filter,
                                        std::string_view time_column) {
    // The date texts go first, ahead of the instant range and the rest. Without day_bounds, as in
    // dashboard_ranges, the plain conditions are returned.
    std::string where = sales_payment_where(filter, time_column);
    if (!filter.day_bounds) return where;
    std::string column(time_column);
    return column + " >= '" + filter.day_bounds->first + "' AND " + column + " < '" +
           filter.day_bounds->second + "' AND " + where;
}

std::optional<std::string> sales_payment_where_without_orders(const ValidSalesFilter& filter,
                                                              std::string_view time_column) {
    // Gives none when the filter needs order columns, that is a search, a discount or statuses.
    // Otherwise every condition reads only `p` and a subquery of trashed orders, so the caller can
    // leave orders out of the query.
    if (filter.text_pattern || filter.discounted_only || !filter.statuses.empty()) {
        return std::nullopt;
    }
    std::string column(time_column);
    std::vector<std::string> parts;
    if (filter.day_bounds) {
        parts.push_back(column + " >= '" + filter.day_bounds->first + "' AND " + column + " < '" +
                        filter.day_bounds->second + "'");
    }
    if (filter.range) parts.push_back(range_condition(time_column, *filter.range));
    parts.push_back("(?1 IS NULL OR p.recorded_by = ?1)");
    parts.push_back(
        "p.order_id NOT IN (SELECT t.id FROM orders t INDEXED BY idx_orders_trashed WHERE "
        "t.trashed_at IS NOT NULL)");
    // Keeps ?2 and ?3 named in the statement, since query_sales binds all three.
    parts.push_back(kUnusedSearchTest);
    if (!filter.payment_methods.empty()) {
        parts.push_back("p.method IN (" + quoted_list(filter.payment_methods) + ")");
    }
    return joined(parts);
}

std::string cancelled_order_where(const ValidSalesFilter& filter) {
    // Only status, staff and the common tests are built here; no time condition is added.
    std::vector<std::string> parts = {"o.status = 'cancelled'",
                                      "(?1 IS NULL OR o.created_by = ?1)"};
    for (auto& condition : sales_common_conditions(filter, true)) parts.push_back(condition);
    // A status list without "cancelled" rules out every cancelled order, so "1 = 0" makes the
    // whole condition false.
    if (!filter.statuses.empty() && !contains(filter.statuses, "cancelled")) {
        parts.push_back("1 = 0");
    }
    return joined(parts);
}

Result<std::vector<storage::Row>> query_sales(storage::Connection& connection, std::string_view sql,
                                              const ValidSalesFilter& filter) {
    // The order of the values fixes ?1 as staff, ?2 as text and ?3 as phone. A failed query's
    // message passes through db_error_text.
    auto rows = connection.query(sql, {filter.staff_id, filter.text_pattern, filter.phone_pattern});
    if (!rows) return fail(db_error_text(rows.message()));
    return rows;
}

}  // namespace tavoline
