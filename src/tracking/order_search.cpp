#include "tracking/order_search.h"

#include <algorithm>
#include <charconv>

#include "orders/customer_identity.h"
#include "orders/order_statuses.h"
#include "orders/shop_day.h"
#include "session/command_read.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/text_index.h"
#include "storage/transaction.h"
#include "storage/writer_reads.h"
#include "support/decimal_digits.h"
#include "support/shop_time.h"
#include "support/unicode_text.h"
#include "support/utf8.h"
#include "wire/row_fields.h"
#include "wire/row_lists.h"
#include "wire/search_text.h"

namespace tavoline {
namespace {

constexpr std::uint32_t kMaxOffset = 100000;
constexpr std::uint32_t kMaxLimit = 100;

// The reasons a row matches the text, best first. A tag is looked up once through its own index,
// not once per order. Each pattern is written +?N: a parameter standing alone on the right of LIKE
// makes the engine prepare the whole statement again every time a value is bound, in case the
// pattern's start could lead an index, and the queue's patterns always start with a wildcard.
constexpr const char* kMatchReason =
    "CASE WHEN ?1='' THEN NULL "
    "WHEN o.id IN (SELECT tp.order_id FROM order_pieces tp WHERE tp.short_id=?4) THEN 'Tag ID' "
    "WHEN o.order_number=?5 THEN 'Today''s bill' "
    "WHEN o.order_number LIKE +?2 ESCAPE '\\' THEN 'Bill number' "
    "WHEN o.customer_phone LIKE +?3 ESCAPE '\\' THEN 'Phone' "
    "WHEN o.customer_name LIKE +?2 ESCAPE '\\' THEN 'Name' END";

// The same test as a condition, so that the walk drops a row that does not match before working
// out anything else of it.
constexpr const char* kMatchesText =
    "(o.id IN (SELECT tp.order_id FROM order_pieces tp WHERE tp.short_id=?4) OR "
    "o.order_number=?5 OR o.order_number LIKE +?2 ESCAPE '\\' OR "
    "o.customer_phone LIKE +?3 ESCAPE '\\' OR o.customer_name LIKE +?2 ESCAPE '\\')";

// The orders a text of three characters or more can match, found through the trigram index of
// the searched texts, with the tag and today's bill that the index does not hold, each as the key
// of its search row. The index may find more than the text's own rules (it folds more letter
// cases than LIKE does), never fewer: the rules still decide on each of these orders.
constexpr const char* kIndexedCandidates =
    "(SELECT f.rowid FROM order_search_text f WHERE order_search_text MATCH ?11 "
    "UNION ALL SELECT s.key FROM order_pieces tp JOIN order_search_rows s ON s.id=tp.order_id "
    "WHERE tp.short_id=?4 "
    "UNION ALL SELECT s.key FROM orders b JOIN order_search_rows s ON s.id=b.id WHERE "
    "b.order_number=?5)";

// Whether a text is looked up through the text index under this filter. The filters of orders
// not yet collected hold only the orders in hand, however old the file: walking those through the
// status index and testing each one's texts is quicker than reading every order of the file's
// history the index finds for a common name. The filters the index serves keep the orders in
// their receiving order, so their matches are ranked by the narrow rank rows alone.
bool text_index_serves(OrderFilterKind kind) {
    return kind == OrderFilterKind::all || kind == OrderFilterKind::today ||
           kind == OrderFilterKind::day || kind == OrderFilterKind::collected;
}

// The orders a text finds through the text index, each ranked by one number from its rank row:
// the match rank first, then the receiving second newest first with an unreadable time last, as
// the queue orders them (a second lies within about 2^38 of the epoch, so the parts never
// overlap). A row the index found stands without reading its texts when both the text and the
// row's texts are plain ASCII (?12): there the index folds letter case exactly as LIKE does.
std::string ranked_matches(OrderFilterKind kind) {
    std::string within_filter;
    if (kind == OrderFilterKind::today || kind == OrderFilterKind::day) {
        within_filter = " AND s.received_epoch>=?7 AND s.received_epoch<?8";
    } else if (kind == OrderFilterKind::collected) {
        within_filter = " AND s.collected";
    }
    return std::string(
               "SELECT s.key AS key,CASE WHEN s.key IN (SELECT t.key FROM order_pieces tp JOIN "
               "order_search_rows t ON t.id=tp.order_id WHERE tp.short_id=?4) THEN 0 WHEN s.key "
               "IN (SELECT t.key FROM orders b JOIN order_search_rows t ON t.id=b.id WHERE "
               "b.order_number=?5) THEN 1 ELSE 2 END*4398046511104+CASE WHEN s.received_epoch IS "
               "NULL THEN 2199023255552 ELSE 1099511627776-s.received_epoch END AS g FROM "
               "order_search_ranks s WHERE s.key IN ") +
           kIndexedCandidates + within_filter +
           " AND ((?12 AND s.plain_texts) OR EXISTS (SELECT 1 FROM order_search_rows o WHERE "
           "o.key=s.key AND " +
           kMatchesText + "))";
}

// The statuses a filter can hold, as a condition on the order row that a status index serves;
// the filter's own condition still decides. `by_status_index` false keeps the status index out
// of the plan, for a walk that the text index has already narrowed.
std::string status_prefilter(OrderFilterKind kind, bool by_status_index = true) {
    const std::string status = by_status_index ? "o.status" : "+o.status";
    switch (kind) {
        case OrderFilterKind::ready:
            return status + "='ready'";
        case OrderFilterKind::overdue:
        case OrderFilterKind::in_process:
            return status + " IN (" + orders::sql_text_list(orders::kInProcessStatuses) + ")";
        case OrderFilterKind::balance_due:
        case OrderFilterKind::open:
            return status + " IN (" + orders::sql_text_list(orders::kOpenStatuses) + ")";
        case OrderFilterKind::collected:
            return status + "='collected'";
        default:
            return "1=1";
    }
}

// The figures the filters and the match rank need, from the order row alone (and, for orders
// still open, their live payments). Written over `o` without a nested select, so that SQLite
// folds it into the statement that reads it and works out only the columns that statement asks
// for, on the rows left after its conditions: the receiving time in seconds is the key of the
// queue index, and `condition` narrows the walk before the money is summed. `o` is the order
// rows, or the orders' search rows, which hold the same values of every column read here.
std::string queue_rows(const std::string& condition, const char* walk_index = nullptr,
                       bool from_search_rows = false) {
    return std::string(
               "SELECT o.id,o.order_number,o.customer_name,o.customer_phone,o.status,"
               "o.created_at,"
               "CAST(strftime('%s',o.received_at) AS INTEGER) AS received_epoch,"
               "CAST(strftime('%s',o.expected_ready_at) AS INTEGER) AS promised_epoch,"
               "CASE WHEN o.status IN (") +
           orders::sql_text_list(orders::kInProcessStatuses) +
           ") AND CAST(strftime('%s',o.expected_ready_at) AS INTEGER)<?6 THEN 1 ELSE 0 END "
           "AS overdue,"
           "CASE WHEN o.status IN (" +
           orders::sql_text_list(orders::kClosedStatuses) +
           ") THEN NULL ELSE "
           "CAST(ROUND(o.total_amount*100) AS INTEGER)-COALESCE((SELECT "
           "SUM(CAST(ROUND(p.amount*100) AS INTEGER)) FROM payments p WHERE p.order_id=o.id AND "
           "p.voided_at IS NULL),0) END AS balance_minor," +
           kMatchReason + " AS match_reason FROM " +
           (from_search_rows ? "order_search_rows" : "orders") + " o" +
           (walk_index ? std::string(" INDEXED BY ") + walk_index : std::string()) +
           " WHERE o.trashed_at IS NULL AND " + condition;
}

constexpr const char* kMatchRank =
    "CASE m.match_reason WHEN 'Tag ID' THEN 0 WHEN 'Today''s bill' THEN 1 ELSE 2 END";

constexpr const char* kPaidOfOrder =
    "COALESCE((SELECT SUM(CAST(ROUND(p.amount*100) AS INTEGER)) FROM payments p WHERE "
    "p.order_id=o.id AND p.voided_at IS NULL),0)";

// Whether a kept open row is overdue: still in the work with its promise before ?6.
std::string kept_overdue() {
    return "CASE WHEN k.status IN (" + orders::sql_text_list(orders::kInProcessStatuses) +
           ") AND CAST(strftime('%s',k.expected_ready_at) AS INTEGER)<?6 THEN 1 ELSE 0 END";
}

// The page's orders read in full: money, pieces and items text for those rows only, in the
// page's order.
std::string page_rows_statement(const std::string& page, const std::string& order_by) {
    return std::string(
               "SELECT o.id,o.order_number,o.customer_name,o.customer_phone,o.status,"
               "o.payment_status,o.received_at,o.expected_ready_at,"
               "CAST(ROUND(o.total_amount*100) AS INTEGER) AS total_minor,") +
           kPaidOfOrder + " AS paid_minor,CAST(ROUND(o.total_amount*100) AS INTEGER)-" +
           kPaidOfOrder +
           " AS balance_minor,"
           "(SELECT COUNT(*) FROM order_pieces op WHERE op.order_id=o.id) AS piece_count,"
           "(SELECT COUNT(*) FROM order_pieces op WHERE op.order_id=o.id AND op.tagged=0) AS "
           "untagged_count,"
           "(SELECT COUNT(*) FROM piece_matches pm WHERE pm.order_id=o.id AND "
           "pm.stage='collection') AS handed_over_count,"
           "COALESCE((SELECT group_concat(t,', ') FROM (SELECT CAST(ROUND(i.quantity) AS "
           "INTEGER)||' '||i.item_name||' · '||i.service_name AS t FROM order_items i WHERE "
           "i.order_id=o.id ORDER BY i.created_at,i.rowid)),'') AS items_text,"
           "m.overdue AS overdue,m.match_reason AS match_reason FROM (" +
           page + ") m JOIN orders o ON o.id=m.id" + order_by;
}

std::int64_t shop_day_start_of(std::chrono::year_month_day day) {
    return orders::shop_day_start(std::chrono::sys_days(day).time_since_epoch().count());
}

// "%Y-%m-%d": digits for the year, one or two for the month and the day, a real calendar date.
std::optional<std::chrono::year_month_day> parse_calendar_date(std::string_view text) {
    auto first = text.find('-');
    if (first == std::string_view::npos) return std::nullopt;
    auto second = text.find('-', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    auto number = [](std::string_view digits, std::size_t max_digits) -> std::optional<int> {
        if (digits.empty() || digits.size() > max_digits) return std::nullopt;
        int value = 0;
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
        return value;
    };
    auto year = number(text.substr(0, first), 5);
    auto month = number(text.substr(first + 1, second - first - 1), 2);
    auto day = number(text.substr(second + 1), 2);
    if (!year || !month || !day) return std::nullopt;
    std::chrono::year_month_day date{std::chrono::year{*year},
                                     std::chrono::month{static_cast<unsigned>(*month)},
                                     std::chrono::day{static_cast<unsigned>(*day)}};
    if (!date.ok()) return std::nullopt;
    return date;
}

bool ascii_digits(std::string_view text) {
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Each character a decimal digit of any script, or one of the marks people type into numbers.
bool reads_as_phone(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = next_code_point(text, i);
        if (decimal_digit_value(c)) continue;
        if (c == U' ' || c == U'(' || c == U')' || c == U'+' || c == U'-' || c == U'.') continue;
        return false;
    }
    return true;
}

}  // namespace

Result<OrderFilter> parse_order_filter(const std::optional<std::string>& word) {
    if (!word) return OrderFilter{};
    const std::string trimmed = trim_white_space(*word);
    if (trimmed.size() >= 4 && trimmed.compare(0, 4, "day:") == 0) {
        auto date = parse_calendar_date(std::string_view(trimmed).substr(4));
        if (!date) return fail("Choose a valid date.");
        return OrderFilter{OrderFilterKind::day, *date};
    }
    static const std::pair<const char*, OrderFilterKind> kWords[] = {
        {"", OrderFilterKind::all},
        {"all", OrderFilterKind::all},
        {"ready", OrderFilterKind::ready},
        {"balance_due", OrderFilterKind::balance_due},
        {"overdue", OrderFilterKind::overdue},
        {"in_process", OrderFilterKind::in_process},
        {"today", OrderFilterKind::today},
        {"open", OrderFilterKind::open},
        {"collected", OrderFilterKind::collected},
    };
    for (const auto& [text, kind] : kWords) {
        if (trimmed == text) return OrderFilter{kind, {}};
    }
    return fail("Unknown order filter.");
}

std::string order_filter_condition(const OrderFilter& filter) {
    switch (filter.kind) {
        case OrderFilterKind::all:
            return "1=1";
        case OrderFilterKind::ready:
            return "m.status='ready'";
        case OrderFilterKind::balance_due:
            return "m.status NOT IN (" + orders::sql_text_list(orders::kClosedStatuses) +
                   ") AND m.balance_minor>0";
        case OrderFilterKind::overdue:
            return "m.overdue=1";
        case OrderFilterKind::in_process:
            return "m.status IN (" + orders::sql_text_list(orders::kInProcessStatuses) + ")";
        case OrderFilterKind::today:
        case OrderFilterKind::day:
            return "m.received_epoch>=?7 AND m.received_epoch<?8";
        case OrderFilterKind::open:
            return "m.status NOT IN (" + orders::sql_text_list(orders::kClosedStatuses) + ")";
        case OrderFilterKind::collected:
            return "m.status='collected'";
    }
    return "1=1";
}

std::string order_filter_ordering(const OrderFilter& filter) {
    switch (filter.kind) {
        case OrderFilterKind::ready:
        case OrderFilterKind::overdue:
        case OrderFilterKind::in_process:
            return "m.promised_epoch IS NULL,m.promised_epoch,m.created_at DESC,m.id";
        case OrderFilterKind::balance_due:
            return "m.balance_minor DESC,m.created_at DESC,m.id";
        default:
            return "m.received_epoch DESC,m.created_at DESC,m.id";
    }
}

bool has_tag_identifier_form(std::string_view text) {
    // The day's bill number grows past four digits after its 10,000th bill, so the digits before
    // the hyphen run from 7 up to 12.
    auto hyphen = text.find('-');
    if (hyphen == std::string_view::npos || hyphen < 7 || hyphen > 12) return false;
    auto position = text.substr(hyphen + 1);
    return ascii_digits(text.substr(0, hyphen)) && !position.empty() && position.size() <= 3 &&
           ascii_digits(position);
}

OrderSearchParams build_order_search_params(std::string_view raw_text, SystemTime now) {
    OrderSearchParams params;
    params.text = trim_white_space(raw_text);
    params.like_pattern = like_contains_pattern(params.text);

    const std::string phone_digits = orders::strip_phone_prefix(extract_ascii_digits(params.text));
    const bool phone_digits_only = phone_digits.size() >= 3 && reads_as_phone(params.text);
    params.phone_pattern = phone_digits_only ? "%" + phone_digits + "%" : params.like_pattern;

    // The trigram index knows every run of three characters; a shorter text, or one holding a
    // character its query cannot carry, walks the queue instead.
    if (code_point_count(params.text) >= 3 && params.text.find('\0') == std::string::npos) {
        params.text_index_query =
            phone_digits_only
                ? "{order_number customer_name} : " + storage::text_index_phrase(params.text) +
                      " OR customer_phone : " + storage::text_index_phrase(phone_digits)
                : storage::text_index_phrase(params.text);
    }

    if (has_tag_identifier_form(params.text)) params.tag_id = params.text;
    params.plain_text = std::all_of(params.text.begin(), params.text.end(),
                                    [](char c) { return static_cast<unsigned char>(c) < 0x80; });

    if (auto digits = convert_digits_to_ascii(params.text);
        digits && digits->size() >= 2 && digits->size() <= 4) {
        std::string sequence = std::string(4 - digits->size(), '0') + *digits;
        params.todays_bill = shop_day_key(now) + sequence;
    }

    const std::int64_t seconds =
        std::chrono::floor<std::chrono::seconds>(now).time_since_epoch().count();
    params.now_epoch = seconds;
    params.day_start = orders::shop_day_start(orders::shop_day_of_epoch(seconds));
    params.day_end = params.day_start + orders::kDaySeconds;
    return params;
}

void set_order_search_day(OrderSearchParams& params, std::chrono::year_month_day day) {
    params.day_start = shop_day_start_of(day);
    params.day_end = params.day_start + orders::kDaySeconds;
}

std::string order_search_matches_statement(const OrderFilter& filter) {
    return ranked_matches(filter.kind);
}

std::string order_search_statement(const OrderFilter& filter, bool searching,
                                   bool through_text_index) {
    // Without a text every row ranks alike, and the rank is left out so that the queue index
    // gives the receiving order without a sort.
    const std::string ordering = order_filter_ordering(filter);
    const std::string order_by =
        " ORDER BY " + (searching ? std::string(kMatchRank) + "," + ordering : ordering);
    through_text_index = through_text_index && searching;
    std::string condition = status_prefilter(filter.kind, !through_text_index);
    // A text that the text index serves is ranked by the rank rows first; only the orders ranked
    // between the page's first and last (?13, a list of search keys) are read in full, and ?10
    // counts from the first of them.
    if (through_text_index) condition += " AND o.key IN (SELECT value FROM json_each(?13))";
    if (searching) condition += std::string(" AND ") + kMatchesText;
    // Every order, or the collected ones that are nearly all of them: the queue index holds the
    // receiving order, the status and the searched texts, so the walk reads no order row it
    // leaves out. The status index would lead it through the whole table instead.
    const char* walk_index = nullptr;
    if (!through_text_index &&
        (filter.kind == OrderFilterKind::all || filter.kind == OrderFilterKind::collected)) {
        walk_index = "idx_orders_queue";
    } else if (!searching && filter.kind == OrderFilterKind::open) {
        // The orders not yet collected, the page the counter opens on: their own index in the
        // queue's order holds the status, so a page walks to its rows and reads only theirs,
        // where the status index had every open order read and sorted for each page.
        walk_index = "idx_orders_open_queue";
    }
    // The page carries only what its ordering reads: every row the walk keeps is sorted with
    // them, and a balance is a look into the payments for each.
    std::string page_columns = "m.id,m.match_reason,m.overdue,m.received_epoch,m.created_at";
    if (ordering.find("m.promised_epoch") != std::string::npos) page_columns += ",m.promised_epoch";
    if (ordering.find("m.balance_minor") != std::string::npos) page_columns += ",m.balance_minor";
    const std::string page = "SELECT " + page_columns + " FROM (" +
                             queue_rows(condition, walk_index, through_text_index) + ") m WHERE (" +
                             order_filter_condition(filter) +
                             ") AND (?1='' OR m.match_reason IS NOT NULL)" + order_by +
                             " LIMIT ?9 OFFSET ?10";
    return page_rows_statement(page, order_by);
}

std::string kept_balance_due_statement() {
    // The orders that owe money, walked in the list's order through the index of the kept open
    // rows: a page reads its own rows and no other open order's payments.
    const std::string order_by =
        " ORDER BY " + order_filter_ordering({OrderFilterKind::balance_due, {}});
    const std::string page = std::string("SELECT k.id AS id,NULL AS match_reason,") +
                             kept_overdue() +
                             " AS overdue,k.created_at AS created_at,k.balance_minor AS "
                             "balance_minor FROM open_orders k INDEXED BY idx_open_orders_balance "
                             "WHERE k.balance_minor>0 ORDER BY k.balance_minor DESC,k.created_at "
                             "DESC,k.id LIMIT ?9 OFFSET ?10";
    return page_rows_statement(page, order_by);
}

const char* const kUnkeptBalancesSql =
    "SELECT EXISTS (SELECT 1 FROM open_orders WHERE balance_minor IS NULL)";

std::string order_queue_counts_statement() {
    // The open orders are counted from the rows they keep (`open_orders`, kept in step by
    // triggers) without reading an order or a payment; a balance left unkept is worked out from
    // the order's rows. Every order not in the trash is the table's count less the few in the
    // trash, and the collected ones are what is left once the open and the cancelled are taken
    // away: the long tail of collected orders is counted without being read.
    const OrderFilter today{OrderFilterKind::today, {}};
    std::string sums;
    const std::pair<OrderFilterKind, const char*> kCounted[] = {
        {OrderFilterKind::ready, "c_ready"},     {OrderFilterKind::balance_due, "c_balance_due"},
        {OrderFilterKind::overdue, "c_overdue"}, {OrderFilterKind::in_process, "c_in_process"},
        {OrderFilterKind::open, "c_open"},
    };
    for (const auto& [kind, column] : kCounted) {
        sums += "COALESCE(SUM(CASE WHEN " + order_filter_condition(OrderFilter{kind, {}}) +
                " THEN 1 ELSE 0 END),0) AS " + column + ",";
    }
    const std::string open_rows = std::string(
                                      "SELECT k.status AS status,COALESCE(k.balance_minor,(SELECT "
                                      "CAST(ROUND(o.total_amount*100) AS INTEGER)-") +
                                  kPaidOfOrder +
                                  " FROM orders o WHERE o.id=k.id)) AS balance_minor," +
                                  kept_overdue() + " AS overdue FROM open_orders k";
    const std::string open = "SELECT " + sums + "COALESCE(SUM(CASE WHEN " +
                             order_filter_condition(OrderFilter{OrderFilterKind::balance_due, {}}) +
                             " THEN m.balance_minor ELSE 0 END),0) AS c_balance_minor FROM (" +
                             open_rows + ") m";
    return "SELECT s.*,t.c_today,a.c_all,a.c_all-s.c_open-x.c_cancelled AS c_collected FROM (" +
           open + ") s,(SELECT COUNT(*) AS c_today FROM (" + queue_rows("1=1") + ") m WHERE " +
           order_filter_condition(today) +
           ") t,(SELECT (SELECT COUNT(*) FROM orders)-(SELECT COUNT(*) FROM orders WHERE "
           "trashed_at IS NOT NULL) AS c_all) a,(SELECT COUNT(*) AS c_cancelled FROM orders o "
           "WHERE o.trashed_at IS NULL AND o.status='cancelled') x";
}

Result<orders::OrderSummary> decode_order_summary(const storage::Row& row) {
    orders::OrderSummary summary;
    auto read = wire::RowFields(row)
                    .flag("overdue", summary.overdue)
                    .text("id", summary.id)
                    .text("order_number", summary.order_number)
                    .text("customer_name", summary.customer_name)
                    .text("customer_phone", summary.customer_phone)
                    .text("status", summary.status)
                    .text("received_at", summary.received_at)
                    .optional_text("expected_ready_at", summary.promised_at)
                    .integer("total_minor", summary.total_minor)
                    .integer("paid_minor", summary.paid_minor)
                    .integer("balance_minor", summary.balance_minor)
                    .unsigned32("piece_count", summary.piece_count)
                    .text("payment_status", summary.payment_status)
                    .integer("untagged_count", summary.untagged_count)
                    .optional_text("match_reason", summary.match_reason)
                    .text("items_text", summary.items_text)
                    .unsigned32("handed_over_count", summary.handed_over_count)
                    .status();
    if (!read) return std::move(read).failure();
    return summary;
}

namespace {

// The keys of the orders a ranked search reads in full for one page, and how many rows into them
// the page starts.
struct RankedPage {
    std::string keys;  // a JSON list
    std::int64_t offset = 0;
};

// The matches are sorted by their numbers here rather than by the engine, which spends more on
// sorting them than on finding them. The page's rows are those whose numbers lie between its
// first and its last; every match with a smaller number comes before all of them, and the page
// statement settles the order among equal numbers (ties within one second). A failure is the
// database's own text.
Result<std::optional<RankedPage>> rank_page(storage::Connection& connection,
                                            const OrderFilter& filter,
                                            const OrderSearchParams& params, std::int64_t offset,
                                            std::int64_t limit) {
    struct Match {
        std::int64_t number;
        std::int64_t key;
    };
    std::vector<Match> matches;
    auto read = connection.for_each_row(
        order_search_matches_statement(filter),
        {params.text, params.like_pattern, params.phone_pattern, params.tag_id, params.todays_bill,
         params.now_epoch, params.day_start, params.day_end, nullptr, nullptr,
         params.text_index_query, static_cast<std::int64_t>(params.plain_text)},
        [&](const storage::RowCells& row) -> Status {
            auto key = row.optional_integer(0);
            if (!key) return std::move(key).failure();
            auto number = row.optional_integer(1);
            if (!number) return std::move(number).failure();
            if (!*key || !*number) return fail("a ranked match without its key or number");
            matches.push_back({**number, **key});
            return done();
        });
    if (!read) return std::move(read).failure();
    const auto count = static_cast<std::int64_t>(matches.size());
    if (offset >= count) return std::optional<RankedPage>();
    std::sort(matches.begin(), matches.end(),
              [](const Match& a, const Match& b) { return a.number < b.number; });
    const std::int64_t first = matches[static_cast<std::size_t>(offset)].number;
    const std::int64_t last =
        matches[static_cast<std::size_t>(std::min(offset + limit, count) - 1)].number;
    const auto by_number = [](const Match& match, std::int64_t number) {
        return match.number < number;
    };
    auto from = std::lower_bound(matches.begin(), matches.end(), first, by_number);
    RankedPage page;
    page.offset = offset - (from - matches.begin());
    page.keys = "[";
    for (auto it = from; it != matches.end() && it->number <= last; ++it) {
        if (page.keys.size() > 1) page.keys += ',';
        page.keys += std::to_string(it->key);
    }
    page.keys += ']';
    return std::optional<RankedPage>(std::move(page));
}

}  // namespace

Result<std::vector<orders::OrderSummary>> search_orders(const DatabaseState& state,
                                                        CounterSession& session, SystemTime now,
                                                        std::string_view query,
                                                        std::uint32_t offset, std::uint32_t limit,
                                                        const std::optional<std::string>& filter) {
    // The queue only reads: it runs on a read-only connection and never waits for a write. A
    // ranked search reads twice, both times from one snapshot.
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    auto& connection = read->connection();
    if (offset > kMaxOffset || limit < 1 || limit > kMaxLimit) {
        return fail("Order search page is out of range.");
    }
    auto parsed = parse_order_filter(filter);
    if (!parsed) return std::move(parsed).failure();
    auto text = wire::bounded_search_text(query);
    if (!text) return std::move(text).failure();
    // The first character typed never reaches the search: one letter or digit matches half the
    // shop's orders and tells the counter nothing.
    if (code_point_count(*text) == 1) return std::vector<orders::OrderSummary>{};

    OrderSearchParams params = build_order_search_params(query, now);
    if (parsed->kind == OrderFilterKind::day) set_order_search_day(params, parsed->day);
    const bool through_text_index =
        params.text_index_query.has_value() && text_index_serves(parsed->kind);
    std::string sql = order_search_statement(*parsed, !params.text.empty(), through_text_index);
    if (parsed->kind == OrderFilterKind::balance_due && params.text.empty()) {
        auto unkept = connection.query_integer(kUnkeptBalancesSql);
        if (!unkept) return fail(db_error_text(unkept.message()));
        if (*unkept == 0) sql = kept_balance_due_statement();
    }
    const auto page_limit = static_cast<std::int64_t>(limit);
    const auto page_offset = static_cast<std::int64_t>(offset);
    auto rows = [&]() -> Result<std::vector<storage::Row>> {
        if (through_text_index) {
            auto page = rank_page(connection, *parsed, params, page_offset, page_limit);
            if (!page) return std::move(page).failure();
            if (!*page) return std::vector<storage::Row>{};
            return connection.query(
                sql, {params.text, params.like_pattern, params.phone_pattern, params.tag_id,
                      params.todays_bill, params.now_epoch, params.day_start, params.day_end,
                      page_limit, (*page)->offset, nullptr, nullptr, (*page)->keys});
        }
        return connection.query(sql, {params.text, params.like_pattern, params.phone_pattern,
                                      params.tag_id, params.todays_bill, params.now_epoch,
                                      params.day_start, params.day_end, page_limit, page_offset});
    }();
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_rows(*rows, decode_order_summary);
}

Result<std::vector<orders::OrderSummary>> counter_search_orders(
    const DatabaseState& state, CounterSession& session, std::string query, std::uint32_t offset,
    std::uint32_t limit, std::optional<std::string> filter) {
    return search_orders(state, session, clock_now(), query, offset, limit, filter);
}

Result<orders::OrderQueueCounts> counter_order_queue_counts(const DatabaseState& state,
                                                            CounterSession& session) {
    const SystemTime now = clock_now();
    auto lease = borrow_reader(state);
    if (!lease) return std::move(lease).failure();
    if (auto account = confirm_session_on(lease->get(), session); !account) {
        return std::move(account).failure();
    }
    const OrderSearchParams params = build_order_search_params("", now);
    auto row = lease->get().query_first(
        order_queue_counts_statement(),
        {params.text, params.like_pattern, params.phone_pattern, params.tag_id, params.todays_bill,
         params.now_epoch, params.day_start, params.day_end});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return fail(db_error_text("the counts gave no row"));
    orders::OrderQueueCounts counts;
    auto read = wire::RowFields(**row)
                    .integer("c_ready", counts.ready)
                    .integer("c_balance_due", counts.balance_due)
                    .integer("c_overdue", counts.overdue)
                    .integer("c_in_process", counts.in_process)
                    .integer("c_today", counts.today)
                    .integer("c_all", counts.all)
                    .integer("c_balance_minor", counts.balance_due_minor)
                    .integer("c_open", counts.open)
                    .integer("c_collected", counts.collected)
                    .status();
    if (!read) return std::move(read).failure();
    return counts;
}

}  // namespace tavoline
