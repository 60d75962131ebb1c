/*
 * Tests the order queue: how typed text becomes the bound search patterns, how filter words parse
 * into SQL conditions, and how search_orders and counter_order_queue_counts answer on real data.
 * The central check compares each page from search_orders with a straightforward statement that
 * works out every figure from the base tables. Both take the same ten parameters from
 * build_order_search_params, and set_order_search_day fills the range for day filters. The
 * fixtures build on each other: OrderQueue saves three orders, FilledQueue adds one order per
 * queue state, AwkwardTexts adds texts that LIKE and a trigram index read apart, and TiedQueue
 * adds many orders received in the same second.
 */
#include <gtest/gtest.h>

#include "intake/bill_edit.h"
#include "tracking/order_collection.h"
#include "tracking/order_search.h"
#include "tracking/order_status.h"
#include "tracking/order_trash.h"
#include "tracking_fixture.h"
#include "wire/row_lists.h"

namespace tavoline::testing {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_days;
using std::chrono::year;

// Builds a UTC instant from a date and a time of day. kMorning is 09:00 UTC on 5 January 2026,
// which is 14:30 the same day in shop time.
SystemTime at(int y, unsigned m, unsigned d, hours h, minutes min = minutes(0),
              seconds s = seconds(0)) {
    return SystemTime(sys_days(year{y} / m / d)) + h + min + s;
}

const SystemTime kMorning = at(2026, 1, 5, hours(9));

// Shows an absent value as <null> so that cases can compare it as text.
std::string or_null(const std::optional<std::string>& value) {
    return value.value_or("<null>");
}

TEST(OrderSearchParams, TheTextBecomesItsPatterns) {
    struct Case {
        const char* typed;
        const char* like;
        const char* phone;
        const char* tag;
        const char* todays_bill;
    };
    const Case cases[] = {
        {"  4567 ", "%4567%", "%4567%", "<null>", "202601054567"},
        {"42", "%42%", "%42%", "<null>", "202601050042"},
        {"12345", "%12345%", "%12345%", "<null>", "<null>"},
        // Devanagari digits count as digits for the phone and today's bill, not for LIKE.
        {"००४२", "%००४२%", "%0042%", "<null>", "202601050042"},
        {"50%_", "%50\\%\\_%", "%50\\%\\_%", "<null>", "<null>"},
        {"a\\b", "%a\\\\b%", "%a\\\\b%", "<null>", "<null>"},
        {"+91 98765-43210", "%+91 98765-43210%", "%9876543210%", "<null>", "<null>"},
        {"+91 98765-43210a", "%+91 98765-43210a%", "%+91 98765-43210a%", "<null>", "<null>"},
        {"098765 43210", "%098765 43210%", "%9876543210%", "<null>", "<null>"},
        {"123456-1", "%123456-1%", "%1234561%", "<null>", "<null>"},
        {"1234567-1", "%1234567-1%", "%12345671%", "1234567-1", "<null>"},
        {"2601050001-12", "%2601050001-12%", "%260105000112%", "2601050001-12", "<null>"},
        // A day's 10,000th bill and later carry longer identifiers on their tags.
        {"260105100001-123", "%260105100001-123%", "%260105100001123%", "260105100001-123",
         "<null>"},
        {"2601051000012-1", "%2601051000012-1%", "%26010510000121%", "<null>", "<null>"},
        {"1234567-1234", "%1234567-1234%", "%12345671234%", "<null>", "<null>"},
        {"1234567-", "%1234567-%", "%1234567%", "<null>", "<null>"},
        {"12a4567-1", "%12a4567-1%", "%12a4567-1%", "<null>", "<null>"},
        {"", "%%", "%%", "<null>", "<null>"},
    };
    // Two to four digits become today's bill, padded to four after the shop date, so 42 on 5
    // January gives 202601050042. Five digits give none, and Devanagari digits count as digits
    // here.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Tag ids are digits, a dash and one to three digits. Among these cases, prefixes of 7, 10
        // and 12 digits pass and 6 or 13 digits are refused, as are an empty or four-digit suffix
        // and any letter.
        auto params = build_order_search_params(c.typed, kMorning);
        EXPECT_EQ(params.like_pattern, c.like);
        EXPECT_EQ(params.phone_pattern, c.phone);
        EXPECT_EQ(or_null(params.tag_id), c.tag);
        EXPECT_EQ(or_null(params.todays_bill), c.todays_bill);
    }
}

TEST(OrderSearchParams, TextsOfThreeCharactersOrMoreGoThroughTheTextIndex) {
    // The text index query is null below three characters counted in code points, so सु, two code
    // points in six bytes, stays off the index. Otherwise the trimmed text becomes one quoted
    // phrase, with inner double quotes doubled. A phone-like text looks for itself in the number
    // and name columns and for its bare digits in the phone column.
    const std::pair<const char*, const char*> cases[] = {
        {"ra", "<null>"},
        // Two code points, six bytes.
        {"सु", "<null>"},
        {"सुन", "\"सुन\""},
        {" rav ", "\"rav\""},
        {"50%_", "\"50%_\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"D'Souza", "\"D'Souza\""},
        {"+91 98765-43210",
         "{order_number customer_name} : \"+91 98765-43210\" OR customer_phone : \"9876543210\""},
        {"०९८७", "{order_number customer_name} : \"०९८७\" OR customer_phone : \"0987\""},
    };
    for (const auto& [typed, query] : cases) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(or_null(build_order_search_params(typed, kMorning).text_index_query), query);
    }
    // A NUL would end the index's query early; such a text walks the queue.
    EXPECT_EQ(
        or_null(build_order_search_params(std::string("abc\0d", 5), kMorning).text_index_query),
        "<null>");
}

TEST(OrderSearchParams, TheShopDayTurnsAtMidnightInIndia) {
    // 23:59:59 and 00:00:00 shop time on either side of 6 January.
    auto before =
        build_order_search_params("", at(2026, 1, 5, hours(18), minutes(29), seconds(59)));
    // India is UTC+5:30, so 18:29:59 UTC on 5 January is 23:59:59 shop time and 18:30:00 UTC is
    // midnight of the 6th. day_start is that midnight's epoch and day_end one 86400-second day
    // later.
    auto after = build_order_search_params("", at(2026, 1, 5, hours(18), minutes(30)));
    const std::int64_t fifth = 1767551400;  // 2026-01-05 00:00 shop time
    EXPECT_EQ(before.day_start, fifth);
    EXPECT_EQ(before.day_end, fifth + 86400);
    EXPECT_EQ(after.day_start, fifth + 86400);
    // After the turn, a single digit gives no today's bill, while 77 reads as bill 0077 of 6
    // January.
    EXPECT_EQ(
        or_null(build_order_search_params("7", at(2026, 1, 5, hours(18), minutes(30))).todays_bill),
        "<null>");
    EXPECT_EQ(
        or_null(
            build_order_search_params("77", at(2026, 1, 5, hours(18), minutes(30))).todays_bill),
        "202601060077");
}

TEST(OrderFilterWords, ParseAsTheQueueKnowsThem) {
    struct Case {
        std::optional<std::string> word;
        const char* condition_or_message;
    };
    // No word, or an empty one, means no condition, 1=1. Words are trimmed but matched with case.
    // A day filter needs a real YYYY-MM-DD date, so 30 February and 29 February 2023 are refused
    // while 29 February 2024 passes, and its condition binds the day range as ?7 and ?8.
    const Case cases[] = {
        {std::nullopt, "1=1"},
        {"", "1=1"},
        {" open ", "m.status NOT IN ('collected','cancelled')"},
        {"OPEN", "Unknown order filter."},
        {"collected", "m.status='collected'"},
        {"day:2026-02-30", "Choose a valid date."},
        {"day:", "Choose a valid date."},
        {"day:2026/01/05", "Choose a valid date."},
        {"day:2024-02-29", "m.received_epoch>=?7 AND m.received_epoch<?8"},
        {"day:2023-02-29", "Choose a valid date."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.word.value_or("<none>"));
        auto filter = parse_order_filter(c.word);
        EXPECT_EQ(filter ? order_filter_condition(*filter) : filter.message(),
                  c.condition_or_message);
    }
    auto leap = parse_order_filter(std::string("day:2024-02-29"));
    ASSERT_TRUE(leap);
    auto params = build_order_search_params("", kMorning);
    // The filter's day replaces the range build_order_search_params took from the clock:
    // 2024-02-29 starts at 2024-02-28T18:30:00Z and ends 86400 seconds later.
    set_order_search_day(params, leap->day);
    EXPECT_EQ(params.day_start, 1709145000);  // 2024-02-28T18:30:00Z
    EXPECT_EQ(params.day_end, 1709231400);
}

// The straightforward statement that walks every order and works out every figure: the page
// statement must answer exactly as it does.
std::string reference_statement(const OrderFilter& filter) {
    // One row per order out of the trash. Rupee columns become minor units by rounding times 100,
    // and paid sums the unvoided payments. The row also holds the piece, untagged and
    // collection-match counts, and the items text as quantity, item and service per line in
    // creation order. strftime gives NULL for a time text it cannot read.
    const std::string base =
        "SELECT o.id,o.order_number,o.customer_name,o.customer_phone,o.status,o.payment_status,"
        "o.received_at,o.expected_ready_at,o.created_at,CAST(strftime('%s',o.received_at) AS "
        "INTEGER) AS received_epoch,CAST(strftime('%s',o.expected_ready_at) AS INTEGER) AS "
        "promised_epoch,CAST(ROUND(o.total_amount*100) AS INTEGER) AS "
        "total_minor,COALESCE((SELECT SUM(CAST(ROUND(p.amount*100) AS INTEGER)) FROM payments p "
        "WHERE p.order_id=o.id AND p.voided_at IS NULL),0) AS paid_minor,(SELECT COUNT(*) FROM "
        "order_pieces op WHERE op.order_id=o.id) AS piece_count,(SELECT COUNT(*) FROM "
        "order_pieces op WHERE op.order_id=o.id AND op.tagged=0) AS untagged_count,(SELECT "
        "COUNT(*) FROM piece_matches pm WHERE pm.order_id=o.id AND pm.stage='collection') AS "
        "handed_over_count,COALESCE((SELECT group_concat(t,', ') FROM (SELECT "
        "CAST(ROUND(i.quantity) AS INTEGER)||' '||i.item_name||' · '||i.service_name AS t FROM "
        "order_items i WHERE i.order_id=o.id ORDER BY i.created_at,i.rowid)),'') AS items_text "
        "FROM orders o WHERE o.trashed_at IS NULL";
    // Adds the balance, and an overdue flag for an in-process status promised before ?6, the
    // current epoch. The match reason is the first that holds: tag id ?4, today's bill ?5, bill
    // number by LIKE ?2, phone by LIKE ?3, name by LIKE ?2. An empty text ?1 gives no reason.
    const std::string ranked =
        "SELECT r.*,r.total_minor-r.paid_minor AS balance_minor,CASE WHEN r.status IN "
        "('received','washing','drying','ironing','quality_check','packing') AND "
        "r.promised_epoch<?6 THEN 1 ELSE 0 END AS overdue,CASE WHEN ?1='' THEN NULL WHEN "
        "EXISTS(SELECT 1 FROM order_pieces tp WHERE tp.order_id=r.id AND tp.short_id=?4) THEN "
        "'Tag ID' WHEN r.order_number=?5 THEN 'Today''s bill' WHEN r.order_number LIKE ?2 "
        "ESCAPE '\\' THEN 'Bill number' WHEN r.customer_phone LIKE ?3 ESCAPE '\\' THEN 'Phone' "
        "WHEN r.customer_name LIKE ?2 ESCAPE '\\' THEN 'Name' END AS match_reason FROM (" +
        base + ") r";
    // Keeps rows that pass the filter and, when text was typed, have a reason. Tag matches come
    // first, then today's bill, then the filter's own ordering, paged by ?9 and ?10.
    return "SELECT m.* FROM (" + ranked + ") m WHERE (" + order_filter_condition(filter) +
           ") AND (?1='' OR m.match_reason IS NOT NULL) ORDER BY CASE m.match_reason WHEN "
           "'Tag ID' THEN 0 WHEN 'Today''s bill' THEN 1 ELSE 2 END," +
           order_filter_ordering(filter) + " LIMIT ?9 OFFSET ?10";
}

class OrderQueue : public TrackingDatabase {
  public:
    // The page the straightforward statement gives, three rows a page.
    Result<std::vector<orders::OrderSummary>> reference(const OrderFilter& filter,
                                                        const OrderSearchParams& params,
                                                        std::uint32_t offset,
                                                        std::int64_t limit = 3) {
        // The values follow the statement's numbering: ?1 text, ?2 LIKE, ?3 phone, ?4 tag, ?5
        // today's bill, ?6 now, ?7 and ?8 the day, ?9 limit, ?10 offset.
        auto rows =
            writer().query(reference_statement(filter),
                           {params.text, params.like_pattern, params.phone_pattern, params.tag_id,
                            params.todays_bill, params.now_epoch, params.day_start, params.day_end,
                            limit, static_cast<std::int64_t>(offset)});
        if (!rows) return std::move(rows).failure();
        auto decoded = wire::collect_rows(*rows, decode_order_summary);
        release_writer();
        return decoded;
    }

  protected:
    void SetUp() override {
        TrackingDatabase::SetUp();
        // first_ becomes bill 202601050001 with three pieces and second_ becomes 202601050002.
        // old_ moves to 31 December as 202512310002, so it shares the digits 0002 with today's
        // second bill.
        first_ = save_order("k1", {line(kShirt, kDryClean, 2), line(kShirt, kIron, 1)}).order_id;
        second_ =
            save_order("k2", {line(kShirt, kDryClean, 1)}, "Meena Shah", "91234 56789").order_id;
        old_ = save_order("k3", {line(kShirt, kIron, 1)}, "Anil", "90000 00002").order_id;
        set_order(old_,
                  "order_number='202512310002',received_at='2025-12-31T10:00:00+00:00',"
                  "created_at='2025-12-31T10:00:00+00:00',expected_ready_at="
                  "'2026-01-02T11:30:00+00:00'");
    }

  public:
    Result<std::vector<orders::OrderSummary>> search(const std::string& text,
                                                     std::optional<std::string> filter = "all",
                                                     std::uint32_t offset = 0,
                                                     std::uint32_t limit = 50) {
        // Searches at the fixture clock's time with the given page; the filter defaults to all.
        return search_orders(state_, session_, clock_now(), text, offset, limit, filter);
    }
    // Lists each found row as number:reason, with - for no reason, or returns the failure message.
    std::string found(const std::string& text, std::optional<std::string> filter = "all") {
        auto rows = search(text, std::move(filter));
        if (!rows) return rows.message();
        std::string out;
        for (const auto& row : *rows) {
            out += row.order_number + ":" + row.match_reason.value_or("-") + " ";
        }
        return out;
    }
    std::string first_;
    std::string second_;
    std::string old_;
};

TEST_F(OrderQueue, FindsByEachReasonInRankOrder) {
    struct Case {
        const char* typed;
        const char* rows;
    };
    // 0002 finds today's bill first and then the old bill by its number. ०००२ has a LIKE pattern
    // that no number holds, so the old order is found only through its phone 90000 00002. A single
    // character after trimming, or a bare %, finds nothing.
    const Case cases[] = {
        // Today's bill ahead of an older bill whose number holds the same digits.
        {"0002", "202601050002:Today's bill 202512310002:Bill number "},
        {"०००२", "202601050002:Today's bill 202512310002:Phone "},
        {"2601050001-3", "202601050001:Tag ID "},
        {"+91 91234-56789", "202601050002:Phone "},
        {"meena", "202601050002:Name "},
        {"202512", "202512310002:Bill number "},
        {" 5 ", ""},
        {"%", ""},
        {"nobody", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(found(c.typed), c.rows);
    }
    // A tag match comes first whatever the filter's own ordering.
    set_order(second_, "customer_name='2601050001-1 fan'");
    // second_ now holds the tag text in its name, yet first_'s tag match still ranks ahead of it.
    EXPECT_EQ(found("2601050001-1"), "202601050001:Tag ID 202601050002:Name ");
}

TEST_F(OrderQueue, RowsCarryTheirMoneyPiecesAndItems) {
    set_order(first_, "total_amount=150.0");
    add_payment(first_, "p1", 100.0);
    add_payment(first_, "p2", 40.0, true);
    exec(
        "INSERT INTO piece_matches(id,order_id,piece_id,stage,matched_by,matched_at) SELECT "
        "'m'||position,order_id,id,'collection','staff-1','t' FROM order_pieces WHERE "
        "order_id='" +
        first_ + "' AND position=1");
    // 0001 finds only first_. Paid counts the ₹100 payment but not the voided ₹40, so the balance
    // is 15000-10000 = 5000, and its one collection mark gives handedOverCount 1.
    auto rows = search("0001");
    ASSERT_TRUE(rows) << rows.message();
    ASSERT_EQ(rows->size(), 1u);
    EXPECT_EQ(json_of((*rows)[0]),
              "{\"id\":\"" + first_ +
                  "\",\"orderNumber\":\"202601050001\",\"customerName\":\"Ravi Kumar\","
                  "\"customerPhone\":\"9876543210\",\"status\":\"received\",\"receivedAt\":\"" +
                  (*rows)[0].received_at + "\",\"promisedAt\":\"" + *(*rows)[0].promised_at +
                  "\",\"totalMinor\":15000,\"paidMinor\":10000,\"balanceMinor\":5000,"
                  "\"pieceCount\":3,\"paymentStatus\":\"unpaid\",\"overdue\":false,"
                  "\"untaggedCount\":1,\"matchReason\":\"Today's bill\",\"itemsText\":\"2 Shirt "
                  "/ T-shirt · Dry Clean, 1 Shirt / T-shirt · Iron\",\"handedOverCount\":1}");
}

TEST_F(OrderQueue, RefusesPagesOutOfRangeAndUnknownFilters) {
    // An offset above 100000 or a limit outside 1 to 100 is refused; the edges 100000 with 100,
    // and 0 with 1, pass.
    EXPECT_EQ(failure_text(search("", "all", 100001)), "Order search page is out of range.");
    EXPECT_EQ(failure_text(search("", "all", 0, 0)), "Order search page is out of range.");
    EXPECT_EQ(failure_text(search("", "all", 0, 101)), "Order search page is out of range.");
    EXPECT_TRUE(search("", "all", 100000, 100));
    EXPECT_TRUE(search("", "all", 0, 1));
    // Filter words keep their case here as in parsing, and a cleared session is refused.
    EXPECT_EQ(failure_text(search("", "Open")), "Unknown order filter.");
    session_.clear();
    EXPECT_EQ(failure_text(search("5")), "Log in before using the local counter.");
}

// A pasted page of text is refused before it reaches the database, under every filter.
TEST_F(OrderQueue, ASearchTextLongerThanAnyNameIsRefused) {
    // Three million characters must be refused just as 101 are.
    const std::string page(3'000'000, '9');
    for (const char* filter : {"all", "open", "collected"}) {
        SCOPED_TRACE(filter);
        EXPECT_EQ(failure_text(search(std::string(101, 'a'), filter)),
                  "Keep the search to 100 characters or fewer.");
        EXPECT_EQ(failure_text(search(page, filter)),
                  "Keep the search to 100 characters or fewer.");
        // Spaces are trimmed before counting, so 100 letters with spaces around them pass.
        EXPECT_TRUE(search("  " + std::string(100, 'a') + "  ", filter));
    }
}

TEST_F(OrderQueue, TrashedOrdersAreLeftOutAndRequestedOnesStay) {
    // A trash request keeps first_ listed. second_ in the trash drops out of the list and the name
    // search, and the all count falls to 2.
    set_order(first_, "trash_requested_at='t',trash_requested_by='staff-1'");
    set_order(second_, "trashed_at='t',trashed_by='admin-1'");
    EXPECT_EQ(found(""), "202601050001:- 202512310002:- ");
    EXPECT_EQ(found("meena"), "");
    auto counts = counter_order_queue_counts(state_, session_);
    ASSERT_TRUE(counts);
    EXPECT_EQ(counts->all, 2);
}

TEST_F(OrderQueue, TodayFollowsTheShopDay) {
    // second_ is received at 23:59:59 shop time on 5 January, one second before the shop day
    // turns.
    set_order(second_, "received_at='2026-01-05T18:29:59+00:00'");
    clock_.set(at(2026, 1, 5, hours(18), minutes(29), seconds(59)));
    EXPECT_EQ(found("", "today"), "202601050002:- 202601050001:- ");
    EXPECT_EQ(counter_order_queue_counts(state_, session_)->today, 2);
    // At 18:30 UTC the shop day is 6 January, so today holds nothing, while day:2026-01-05 still
    // finds both orders.
    clock_.set(at(2026, 1, 5, hours(18), minutes(30)));
    EXPECT_EQ(found("", "today"), "");
    EXPECT_EQ(counter_order_queue_counts(state_, session_)->today, 0);
    EXPECT_EQ(found("", "day:2026-01-05"), "202601050002:- 202601050001:- ");
    EXPECT_EQ(found("", "day:2025-12-31"), "202512310002:- ");
}

// Each queue state once: ready past its promise, overdue, paid beyond its total, collected
// still owing, cancelled, and one without a promised time.
class FilledQueue : public OrderQueue {
  protected:
    void SetUp() override {
        OrderQueue::SetUp();
        // ids_[0] to ids_[5] take keys k4 to k9 and become bills 0004 to 0009 of the day.
        for (int i = 4; i <= 9; ++i) {
            ids_.push_back(save_order("k" + std::to_string(i)).order_id);
        }
        // Ready with a promise long past; ready is not an in-process status, so this order is not
        // overdue.
        set_order(ids_[0], "status='ready',expected_ready_at='2026-01-01T00:00:00+00:00'");
        // Washing with a promise before today, so overdue.
        set_order(ids_[1], "status='washing',expected_ready_at='2026-01-04T00:00:00+00:00'");
        // ₹90 paid leaves it overpaid, with the balance of -5000 checked below.
        add_payment(ids_[2], "over", 90.0);
        set_order(ids_[3], "status='collected'");
        set_order(ids_[4], "status='cancelled'");
        // With no promised time, this order is listed last under in_process.
        set_order(ids_[5], "expected_ready_at=NULL,status='packing'");
        // A part payment on first_ and a voided one on second_, which must not count as paid.
        add_payment(first_, "part", 10.0);
        add_payment(second_, "voided", 40.0, true);
    }
    std::vector<std::string> ids_;

    // Every filter, text and page against the straightforward statement, three rows a page.
    void expect_pages_as_the_straightforward_statement(
        std::initializer_list<std::uint32_t> offsets) {
        // Nine filters, five texts and the given offsets. 0002 hits today's bill and the old bill,
        // ravi a name, 2601050001-1 a tag and 98765 a phone, and each page is compared with the
        // reference as JSON.
        for (const char* word : {"all", "ready", "balance_due", "overdue", "in_process", "today",
                                 "open", "collected", "day:2025-12-31"}) {
            for (const char* text : {"", "0002", "ravi", "2601050001-1", "98765"}) {
                for (std::uint32_t offset : offsets) {
                    SCOPED_TRACE(std::string(word) + " / " + text + " / " + std::to_string(offset));
                    auto filter = parse_order_filter(std::string(word));
                    ASSERT_TRUE(filter);
                    auto params = build_order_search_params(text, clock_now());
                    // Without this, the reference would bind today's range for a day filter.
                    if (filter->kind == OrderFilterKind::day)
                        set_order_search_day(params, filter->day);
                    auto expected = reference(*filter, params, offset);
                    ASSERT_TRUE(expected) << expected.message();
                    auto actual = search(text, word, offset, 3);
                    ASSERT_TRUE(actual) << actual.message();
                    EXPECT_EQ(json_of(*actual), json_of(*expected));
                }
            }
        }
    }

    // The counts against the number of rows the straightforward statement lists for each filter;
    // `expected` is the counts' own reply.
    void expect_counts_as_the_lists(const std::string& expected) {
        auto counts = counter_order_queue_counts(state_, session_);
        ASSERT_TRUE(counts) << counts.message();
        EXPECT_EQ(json_of(*counts), expected);
        // Each count must equal the rows the reference lists for that filter, with a limit of 1000
        // so nothing is cut off, and the rows search_orders lists on a page of 100.
        const std::pair<const char*, std::int64_t> filters[] = {
            {"ready", counts->ready},     {"balance_due", counts->balance_due},
            {"overdue", counts->overdue}, {"in_process", counts->in_process},
            {"today", counts->today},     {"all", counts->all},
            {"open", counts->open},       {"collected", counts->collected},
        };
        for (const auto& [word, count] : filters) {
            SCOPED_TRACE(word);
            auto filter = parse_order_filter(std::string(word));
            ASSERT_TRUE(filter);
            auto listed = reference(*filter, build_order_search_params("", clock_now()), 0, 1000);
            ASSERT_TRUE(listed) << listed.message();
            EXPECT_EQ(static_cast<std::int64_t>(listed->size()), count);
            auto rows = search("", word, 0, 100);
            ASSERT_TRUE(rows) << rows.message();
            EXPECT_EQ(static_cast<std::int64_t>(rows->size()), count);
        }
        // Open orders split into in process and ready, so open is their sum, 6 + 1 = 7 in the
        // filled queue.
        EXPECT_EQ(counts->open, counts->in_process + counts->ready);
    }
};

TEST_F(FilledQueue, CountsAgreeWithTheListOfEveryFilter) {
    // Nine orders in all, the three of OrderQueue and six more. Open is 9 less the collected and
    // the cancelled, 7.
    expect_counts_as_the_lists(
        "{\"ready\":1,\"balanceDue\":6,\"overdue\":2,\"inProcess\":6,\"today\":8,"
        "\"all\":9,\"balanceDueMinor\":25000,\"open\":7,\"collected\":1}");
}

// The count of every order is taken from the whole table less the trash, and the collected ones
// from what is left: orders of every kind in the trash, the collected and the cancelled among
// them, must leave each count as the lists give it.
TEST_F(FilledQueue, CountsLeaveOutTheTrashOfEveryKind) {
    const std::string trashed = "trashed_at='t',trashed_by='admin-1'";
    // extra is a collected order kept out of the trash, so the collected count stays 1 when a
    // trashed collected order drops out.
    const auto extra = save_order("k20").order_id;
    set_order(extra, "status='collected'");
    // Trashing the ready, collected, cancelled and overpaid orders takes all from 10 to 6 and
    // ready to 0.
    for (const std::string& id : {ids_[0], ids_[3], ids_[4], ids_[2]}) set_order(id, trashed);
    expect_counts_as_the_lists(
        "{\"ready\":0,\"balanceDue\":5,\"overdue\":2,\"inProcess\":5,\"today\":5,"
        "\"all\":6,\"balanceDueMinor\":21000,\"open\":5,\"collected\":1}");
    // Making extra cancelled takes collected to 0 while all stays 6.
    set_order(extra, "status='cancelled'");
    expect_counts_as_the_lists(
        "{\"ready\":0,\"balanceDue\":5,\"overdue\":2,\"inProcess\":5,\"today\":5,"
        "\"all\":6,\"balanceDueMinor\":21000,\"open\":5,\"collected\":0}");
}

TEST_F(FilledQueue, PagesAnswerAsTheStraightforwardStatementDoes) {
    expect_pages_as_the_straightforward_statement({0u, 2u});
}

// An amount too far from zero for a kept balance leaves the balance to the order's rows: the
// money owed is then listed and counted from those, still as the straightforward statement does.
TEST_F(FilledQueue, AnUnkeptBalanceIsWorkedOutFromTheOrdersRows) {
    // ₹1e15 paid and a ₹2e10 total leave two open orders with a NULL kept balance, so their
    // balance comes from the order rows. ids_[5] is now overpaid, so balance_due falls from 6 to
    // 5.
    add_payment(ids_[5], "huge", 1e15);
    set_order(ids_[1], "total_amount=2e10");
    EXPECT_EQ(count("SELECT COUNT(*) FROM open_orders WHERE balance_minor IS NULL"), 2);
    expect_pages_as_the_straightforward_statement({0u, 2u});
    expect_counts_as_the_lists(
        "{\"ready\":1,\"balanceDue\":5,\"overdue\":2,\"inProcess\":6,\"today\":8,"
        "\"all\":9,\"balanceDueMinor\":2000000017000,\"open\":7,\"collected\":1}");
}

// What the queue index must order exactly as the straightforward statement does: two orders
// received in the same second and created at the same time, a receiving time written with an
// offset (its text sorts apart from its instant), one the engine cannot read as a time, and a
// page past the end.
TEST_F(FilledQueue, EdgesOfTheQueueOrderAnswerAsTheStraightforwardStatementDoes) {
    // 10:00+05:30 is the same instant as 04:30Z, yet its text sorts after it.
    set_order(ids_[3], "received_at='2026-01-05T10:00:00+05:30',created_at='2026-01-05T04:30:00Z'");
    set_order(ids_[4], "received_at='2026-01-05T04:30:00Z',created_at='2026-01-05T04:30:00Z'");
    set_order(ids_[5], "received_at='2026-01-05T04:45:00+00:00'");
    // strftime reads this text as NULL, so the order has no receiving epoch.
    set_order(ids_[0], "received_at='not a time'");
    set_order(second_, "received_at='2026-01-04T23:00:00-05:00'");
    // Offsets 0, 1, 3, 8 and 40; 40 is past the end of every list.
    expect_pages_as_the_straightforward_statement({0u, 1u, 3u, 8u, 40u});
}

TEST_F(FilledQueue, PromisedOrdersComeFirstAndTheOverpaidNeverOwe) {
    // The last in-process row is ids_[5], the one order without a promised time.
    auto ready = search("", "in_process", 0, 100);
    ASSERT_TRUE(ready);
    ASSERT_FALSE(ready->empty());
    EXPECT_FALSE(ready->back().promised_at.has_value());
    auto rows = search("", "all", 0, 100);
    ASSERT_TRUE(rows);
    for (const auto& row : *rows) {
        if (row.id == ids_[2]) {
            // An overpaid order shows a negative balance rather than zero.
            EXPECT_EQ(row.balance_minor, -5000);
        }
        if (row.id == ids_[0]) {
            // Ready past its promise is not overdue, since only in-process statuses count.
            EXPECT_FALSE(row.overdue);
        }
        if (row.id == ids_[1]) {
            EXPECT_TRUE(row.overdue);
        }
    }
}

// Texts that a trigram index and LIKE could read apart: scripts beyond ASCII, letter case (LIKE
// folds only ASCII letters), phones stored with +91 or a leading 0, LIKE's wildcards typed as
// themselves, quotes and a backslash, texts too short for the index, and an order in the trash.
class AwkwardTexts : public OrderQueue {
  protected:
    void SetUp() override {
        OrderQueue::SetUp();
        // Each pair gives the assignments to set and an optional further change. Saved after
        // OrderQueue's orders, these become bills 0004 to 0010, so the third is 0006, the accented
        // name 0008 and the long s 0010.
        const std::pair<const char*, const char*> orders[] = {
            {"customer_name='सुनीता शर्मा'", nullptr},
            {"customer_name='RAVI kumar',customer_phone='+91 98765 22222'", nullptr},
            {"customer_name='ravi_50% off',customer_phone='0 98765 33333'", nullptr},
            {"customer_name='D''Souza \"Joe\" a\\b'", nullptr},
            {"customer_name='Émile Ávila'", nullptr},
            {"customer_name='Ravi Trashed'", "trashed_at='t',trashed_by='admin-1'"},
            // A long s, which the text index reads as an s and LIKE does not.
            {"customer_name='ſunil Rao'", nullptr},
        };
        int key = 10;
        for (const auto& [name, more] : orders) {
            auto id = save_order("k" + std::to_string(++key)).order_id;
            set_order(id, name);
            if (more) set_order(id, more);
        }
    }
};

TEST_F(AwkwardTexts, EveryTextAnswersAsTheStraightforwardStatementDoes) {
    // Each text runs under five filters at two offsets against the reference. Among the texts are
    // two-character texts the index does not take, LIKE wildcards and a backslash typed literally,
    // and phones written with +91 or a leading 0.
    const char* texts[] = {
        "",
        "ka",
        "ra",
        "rav",
        "RAVI",
        "avi k",
        "सुनी",
        "सु",
        "शर्मा",
        "%5",
        "50%",
        "_5",
        "i_5",
        "0% o",
        "%%%",
        "___",
        "D'",
        "D'S",
        "\"Joe",
        "a\\b",
        "\\b",
        "émile",
        "Émile",
        "MILE",
        "+91 98765 22222",
        "098765 22222",
        "0 98765 33333",
        "9876533333",
        "22222",
        "98765",
        "0002",
        "2601050001-1",
        "202601050003",
        "sunil",
        "SUNIL",
        "ſunil",
    };
    // One character alone never reaches the search, so each text here has two or more.
    for (const char* word : {"all", "open", "collected", "balance_due", "today"}) {
        for (const char* text : texts) {
            for (std::uint32_t offset : {0u, 2u}) {
                SCOPED_TRACE(std::string(word) + " / " + text + " / " + std::to_string(offset));
                auto filter = parse_order_filter(std::string(word));
                ASSERT_TRUE(filter);
                auto params = build_order_search_params(text, clock_now());
                auto expected = reference(*filter, params, offset);
                ASSERT_TRUE(expected) << expected.message();
                auto actual = search(text, word, offset, 3);
                ASSERT_TRUE(actual) << actual.message();
                EXPECT_EQ(json_of(*actual), json_of(*expected));
            }
        }
    }
    // Letter case beyond ASCII stays apart, as LIKE keeps it; ASCII case folds.
    EXPECT_EQ(found("émile"), "");
    // The name is found in its own case but not as émile, since LIKE folds only ASCII letters.
    EXPECT_EQ(found("Émile"), "202601050008:Name ");
    // The underscore matches only itself, so ravi_5 finds only the name with ravi_50%.
    EXPECT_EQ(found("ravi_5"), "202601050006:Name ");
    // sunil misses the name with the long s, while ſunil finds it, since LIKE compares that letter
    // as it is.
    EXPECT_EQ(found("sunil"), "");
    EXPECT_EQ(found("ſunil"), "202601050010:Name ");
}

// A text the index serves ranks what it finds before reading any order in full, and reads in full
// only the orders ranked like the page's first and last: many orders received in one second (some
// also created together), one received at the same instant written with an offset, one whose
// time cannot be read, a tag, today's bill and the trash, some of each collected, paged one, two
// and three at a time up to past the end.
class TiedQueue : public OrderQueue {
  protected:
    void SetUp() override {
        OrderQueue::SetUp();
        // Seven orders received in the same second, created at 04:30:00, :01 or :02 by i%3, with
        // the odd ones collected, so every tie must break as in the reference.
        for (int i = 0; i < 7; ++i) {
            auto id = save_order("t" + std::to_string(i)).order_id;
            set_order(id, "received_at='2026-01-05T04:30:00Z',created_at='2026-01-05T04:30:0" +
                              std::to_string(i % 3) + "Z'" +
                              (i % 2 == 1 ? ",status='collected'" : ""));
        }
        // The same instant written with an offset, a time strftime cannot read, a trashed order
        // and a name with a long s, each collected except the last.
        const std::string more[] = {
            "received_at='2026-01-05T10:00:00+05:30',status='collected'",
            "received_at='not a time',status='collected'",
            "trashed_at='t',trashed_by='admin-1',received_at='2026-01-05T04:30:00Z',"
            "status='collected'",
            "customer_name='Ravi ſunil',received_at='2026-01-05T04:30:00Z'",
        };
        int key = 20;
        for (const std::string& assignments : more) {
            set_order(save_order("t" + std::to_string(++key)).order_id, assignments);
        }
    }
};

TEST_F(TiedQueue, EveryPageAnswersAsTheStraightforwardStatementDoes) {
    for (const char* word : {"all", "today", "day:2026-01-05", "open", "collected"}) {
        // Pages of one, two and three rows from every offset up to 15, past the end of each list.
        for (const char* text : {"ravi", "RAVI K", "98765", "0002", "2601050001-1", "ſunil"}) {
            for (std::uint32_t limit : {1u, 2u, 3u}) {
                for (std::uint32_t offset = 0; offset <= 15; ++offset) {
                    SCOPED_TRACE(std::string(word) + " / " + text + " / " + std::to_string(limit) +
                                 " from " + std::to_string(offset));
                    auto filter = parse_order_filter(std::string(word));
                    ASSERT_TRUE(filter);
                    auto params = build_order_search_params(text, clock_now());
                    if (filter->kind == OrderFilterKind::day)
                        set_order_search_day(params, filter->day);
                    auto expected = reference(*filter, params, offset, limit);
                    ASSERT_TRUE(expected) << expected.message();
                    auto actual = search(text, word, offset, limit);
                    ASSERT_TRUE(actual) << actual.message();
                    EXPECT_EQ(json_of(*actual), json_of(*expected));
                }
            }
        }
    }
}

TEST_F(OrderQueue, TheTextIndexFollowsEditsAndRemovals) {
    // second_ gets a new name and phone and first_ a new status; the search must find the new
    // values and no longer the old name.
    set_order(second_, "customer_name='Meera Iyer',customer_phone='9000011111'");
    set_order(first_, "status='ready'");
    EXPECT_EQ(found("meena"), "");
    EXPECT_EQ(found("meera"), "202601050002:Name ");
    EXPECT_EQ(found("0011111"), "202601050002:Phone ");
    EXPECT_EQ(found("ravi"), "202601050001:Name ");
    // Child rows are deleted before old_ itself, and afterwards neither search table keeps a row
    // for it.
    exec("DELETE FROM piece_matches WHERE order_id='" + old_ +
         "'; DELETE FROM order_pieces WHERE order_id='" + old_ +
         "'; DELETE FROM print_jobs WHERE order_id='" + old_ +
         "'; DELETE FROM counter_order_requests WHERE order_id='" + old_ +
         "'; DELETE FROM order_items WHERE order_id='" + old_ + "'; DELETE FROM orders WHERE id='" +
         old_ + "'");
    EXPECT_EQ(found("anil"), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM order_search_rows"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM order_search_text"), 2);
    // The full-text integrity-check command makes the statement fail if the index and its content
    // disagree.
    exec("INSERT INTO order_search_text(order_search_text) VALUES('integrity-check')");
}

// A text search reads each order's search row rather than the order, and the open orders' lists
// and counts read the rows the open orders keep: after every change the program makes to an
// order, each of those rows must hold the order's own values and the searches must answer as the
// straightforward statement does.
TEST_F(OrderQueue, TheSearchRowsFollowEveryWritePath) {
    auto expect_rows_as_the_orders = [&] {
        // One search row per order, holding each searched and ranked column of that order; IS NOT
        // treats two NULLs as equal.
        EXPECT_EQ(count("SELECT COUNT(*) FROM order_search_rows"),
                  count("SELECT COUNT(*) FROM orders"));
        EXPECT_EQ(count("SELECT COUNT(*) FROM orders o LEFT JOIN order_search_rows s ON s.id=o.id "
                        "WHERE s.id IS NULL OR s.order_number IS NOT o.order_number OR "
                        "s.customer_name IS NOT o.customer_name OR s.customer_phone IS NOT "
                        "o.customer_phone OR s.status IS NOT o.status OR s.received_at IS NOT "
                        "o.received_at OR s.expected_ready_at IS NOT o.expected_ready_at OR "
                        "s.created_at IS NOT o.created_at OR s.total_amount IS NOT o.total_amount "
                        "OR s.trashed_at IS NOT o.trashed_at"),
                  0);
        // Each order out of the trash has its rank row, with its receiving second, whether its
        // searched texts are plain ASCII and whether it is collected; an order in the trash has
        // none.
        EXPECT_EQ(count("SELECT COUNT(*) FROM order_search_ranks"),
                  count("SELECT COUNT(*) FROM orders WHERE trashed_at IS NULL"));
        // plain_texts must be true exactly when the number, phone and name hold no character
        // outside char(1) to char(127), tested with a GLOB class.
        EXPECT_EQ(count("SELECT COUNT(*) FROM orders o JOIN order_search_rows s ON s.id=o.id "
                        "JOIN order_search_ranks r ON r.key=s.key WHERE o.trashed_at IS NULL AND "
                        "r.received_epoch IS CAST(strftime('%s',o.received_at) AS INTEGER) AND "
                        "r.plain_texts=(o.order_number||o.customer_phone||o.customer_name NOT "
                        "GLOB '*[^'||char(1)||'-'||char(127)||']*') AND "
                        "r.collected=(o.status='collected')"),
                  count("SELECT COUNT(*) FROM orders WHERE trashed_at IS NULL"));
        exec("INSERT INTO order_search_text(order_search_text) VALUES('integrity-check')");
        // Each open order keeps the row its own rows give it.
        EXPECT_EQ(text("SELECT group_concat(v,'|') AS v FROM (SELECT quote(id)||quote(status)||"
                       "quote(pieces)||quote(balance_minor)||quote(created_at)||"
                       "quote(expected_ready_at)||quote(ready_since) AS v FROM open_orders "
                       "ORDER BY id)"),
                  text("SELECT group_concat(v,'|') AS v FROM (SELECT quote(id)||quote(status)||"
                       "quote(pieces)||quote(balance_minor)||quote(created_at)||"
                       "quote(expected_ready_at)||quote(ready_since) AS v FROM open_order_facts "
                       "ORDER BY id)"));
        // After each step, every search under these filters must also answer as the reference
        // does.
        for (const char* word : {"all", "open", "ready", "balance_due", "collected"}) {
            for (const char* text : {"", "ravi", "meera", "98765", "0002", "anil", "sunil"}) {
                SCOPED_TRACE(std::string(word) + " / " + text);
                auto filter = parse_order_filter(std::string(word));
                ASSERT_TRUE(filter);
                auto expected =
                    reference(*filter, build_order_search_params(text, clock_now()), 0, 100);
                ASSERT_TRUE(expected) << expected.message();
                auto actual = search(text, word, 0, 100);
                ASSERT_TRUE(actual) << actual.message();
                EXPECT_EQ(json_of(*actual), json_of(*expected));
            }
        }
    };
    // The cancel, trash and restore steps need an admin.
    sign_in_admin();
    struct Step {
        const char* what;
        std::function<bool()> change;
    };
    const Step steps[] = {
        {"a save",
         [&] {
             return !save_order("k30", {line(kShirt, kIron, 2)}, "Meera Nair").order_id.empty();
         }},
        {"a bill edit",
         [&] {
             // The edit gives second_ three dry-clean shirts and a new name and phone. The
             // reviewed total is the quoted one, or -1 if quoting failed.
             auto input = draft({line(kShirt, kDryClean, 3)}, "Meera Iyer", "90000 11111");
             auto quoted = quote(input);
             orders::EditOrderInput edit;
             edit.order = input;
             edit.reason = "typo";
             edit.reviewed_total_minor = quoted ? quoted->total_minor : -1;
             return static_cast<bool>(counter_edit_order(state_, session_, second_, edit));
         }},
        {"a status",
         [&] {
             return static_cast<bool>(
                 counter_update_order_status(state_, session_, first_, "ready"));
         }},
        // The balance is paid as the garments are handed over.
        {"a collection",
         [&] {
             std::vector<std::string> pieces;
             // Every piece of first_ is handed over, and the writer is released before the command
             // runs.
             auto rows = writer().query("SELECT id FROM order_pieces WHERE order_id=?", {first_});
             if (!rows) return false;
             for (const auto& row : *rows) pieces.push_back(*row.text("id"));
             release_writer();
             // ₹90, 9000 minor units, is paid in cash with the hand-over, using the ids collect-1
             // and pay-1.
             auto collected = counter_collect_order(
                 state_, session_, first_, pieces, "collect-1",
                 orders::RecordPaymentInput{9000, "cash", std::nullopt, "pay-1"});
             EXPECT_TRUE(collected) << collected.message();
             return static_cast<bool>(collected);
         }},
        {"a collected order trashed and restored by hand",
         [&] {
             // The rows are checked while the collected order is in the trash, and again by the
             // loop after it is restored.
             set_order(first_, "trashed_at='t',trashed_by='admin-1'");
             expect_rows_as_the_orders();
             set_order(first_, "trashed_at=NULL,trashed_by=NULL");
             return true;
         }},
        {"a cancellation",
         [&] {
             return static_cast<bool>(counter_cancel_order(state_, session_, old_, "duplicate"));
         }},
        {"the trash",
         [&] { return static_cast<bool>(counter_trash_order(state_, session_, second_)); }},
        {"a restore",
         [&] { return static_cast<bool>(counter_restore_order(state_, session_, second_)); }},
        {"a name beyond ASCII",
         [&] {
             // A name beyond ASCII must turn the rank row's plain_texts false.
             set_order(first_, "customer_name='Ravi ſunil'");
             return true;
         }},
        {"times set by hand",
         [&] {
             // A receiving time written with an offset and no promised time.
             set_order(second_,
                       "received_at='2026-01-04T23:00:00-05:00',created_at='2026-01-05T04:00:00Z',"
                       "expected_ready_at=NULL");
             return true;
         }},
        {"a collection undone by hand",
         [&] {
             // Back from collected by hand: the rank row's collected flag and the open orders must
             // follow.
             set_order(first_, "status='ready'");
             return true;
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(step.change());
        expect_rows_as_the_orders();
    }
}

TEST_F(OrderQueue, AnEmptyDatabaseCountsZeros) {
    // Child rows are deleted before the orders they point at.
    exec(
        "DELETE FROM piece_matches; DELETE FROM order_pieces; DELETE FROM print_jobs; "
        "DELETE FROM counter_order_requests; DELETE FROM payments; DELETE FROM order_items; "
        "DELETE FROM orders");
    auto counts = counter_order_queue_counts(state_, session_);
    ASSERT_TRUE(counts) << counts.message();
    // With no orders, every count and the owed sum read as zero, not null.
    EXPECT_EQ(json_of(*counts),
              "{\"ready\":0,\"balanceDue\":0,\"overdue\":0,\"inProcess\":0,\"today\":0,"
              "\"all\":0,\"balanceDueMinor\":0,\"open\":0,\"collected\":0}");
}

}  // namespace
}  // namespace tavoline::testing
