/*
 * Tests the sales summary's kept per-day figures in two ways. SalesDayFiguresTest seeds a spread
 * of awkward orders, lines, pieces and payments. It then compares the summary built with kept
 * figures against the one read row by row, which is the last flag of compute_sales_summary. It
 * also uses kept_summary_groups to check when the kept path answers and when it must decline.
 * SalesDayFiguresKeptTest applies a chain of writes and checks after each one that
 * sales_day_orders, sales_day_lines and sales_day_payments equal the grouped sums of their fact
 * tables.
 */
#include <gtest/gtest.h>

#include "insights/sales_database.h"
#include "insights/sales_day_figures.h"
#include "insights/sales_summary.h"
#include "wire/reply_encoder.h"

namespace tavoline {
namespace {

using testing::OrderRow;
using testing::PaymentRow;

// Builds a filter from from and to; cancelled orders are left out unless the third argument is
// true.
records::SalesFilter range(std::string from, std::string to, bool cancelled = false) {
    records::SalesFilter filter;
    filter.from = std::move(from);
    filter.to = std::move(to);
    filter.include_cancelled = cancelled;
    return filter;
}

class SalesDayFiguresTest : public testing::SalesDatabase {
  protected:
    // The summary as the reply carries it, or its failure.
    std::string summary(const records::SalesFilter& filter, bool services, bool rows_only) {
        auto valid = validate_sales_filter(filter);
        EXPECT_TRUE(valid);
        // Validation is expected, not asserted, to pass. rows_only chooses between the two
        // readings, and comparing the encoded reply text means every field the reply carries must
        // agree.
        auto result = compute_sales_summary(writer(), *valid, services, rows_only);
        release_writer();
        // A failure becomes its message, so two failing readings compare equal only when their
        // messages match.
        return result ? wire::encode_reply(*result).text : "failed: " + result.message();
    }
    bool answered_from_kept_days(const records::SalesFilter& filter) {
        auto valid = validate_sales_filter(filter);
        // The result holds an optional: a value means kept days answered, none means the rows
        // alone are read. A failed call fails the expectation and counts as not answered.
        auto kept = kept_summary_groups(writer(), *valid, true);
        release_writer();
        EXPECT_TRUE(kept) << kept.message();
        return kept && kept->has_value();
    }

    // Orders, lines, pieces and payments on the days of 2026-03-01 to 2026-03-09 (shop time),
    // changed afterwards by every kind of write.
    void write_shop_days() {
        // Foreign keys stay off while seeding so later changes can leave lines and payments with
        // no order; the last change switches them back on.
        exec("PRAGMA foreign_keys = OFF");
        // The range's first instant and the shop day's edge in UTC, the first and last kept
        // seconds, ties in one second, an offset, the range's last second, and either side of it.
        const char* times[] = {
            "2026-02-28T18:30:00Z",      "2026-03-01T12:00:00Z", "2026-03-01T18:29:59Z",
            "2026-03-01T18:30:00Z",      "2026-03-04T18:29:59Z", "2026-03-04T18:30:00.000Z",
            "2026-03-06T02:00:00+05:30", "2026-03-05T09:00:00Z", "2026-03-05T09:00:00Z",
            "2026-03-08T18:29:59Z",      "2026-03-08T18:30:00Z", "2026-03-09T18:29:59Z",
            "2026-03-09T18:30:00Z",      "2026-02-28T18:29:59Z", "not a time"};
        // The number of entries in times; indices wrap with % kTimes.
        const int kTimes = 15;
        const char* statuses[] = {"received", "ready", "collected", "cancelled"};
        const char* methods[] = {"cash", "upi", "card"};
        const char* staff[] = {"admin-1", "staff-1", "gone"};
        // 45 orders, so the 15 times are used three times over. For n = 0: received at the first
        // time, total 10, status received, created by admin-1, discount 2.5, one piece. Its
        // payment o0-a is 3 in cash, recorded at the second time by staff-1, voided at the sixth
        // time, and of kind settlement.
        for (int n = 0; n < 45; ++n) {
            std::string id = "o" + std::to_string(n);
            // n % 11 == 10 trashes o10, o21, o32 and o43. Statuses cycle every four, so o3, o7 and
            // o11 start cancelled, and every fifth order from o0 has a discount.
            add_order({.id = id,
                       .received_at = times[n % kTimes],
                       .total = 10.0 + n,
                       .status = statuses[n % 4],
                       .created_by = staff[n % 3],
                       .discount = n % 5 == 0 ? 2.5 : 0.0,
                       .trashed = n % 11 == 10});
            if (n % 3 == 0) add_piece(id);
            // Odd orders get a line: n = 1 gives Wash with quantity 2 and total 2.5, and n = 3
            // gives Dry clean with quantity 1 and total 7.5.
            if (n % 2 == 1) add_line(id, n % 4 == 1 ? "Wash" : "Dry clean", 1.0 + n % 3, 2.5 * n);
            // o2, o7, o12 and every fifth order after them get a further Wash line, of type weight
            // for odd n and combined for even n.
            if (n % 5 == 2) add_line(id, "Wash", 1.5, 7.25, n % 2 ? "weight" : "combined");
            add_payment({.id = id + "-a",
                         .order_id = id,
                         .amount = 3.0 + n,
                         .method = methods[n % 3],
                         .recorded_at = times[(n + 1) % kTimes],
                         .recorded_by = staff[(n + 1) % 3],
                         .voided_at = n % 4 == 0 ? times[(n + 5) % kTimes] : "",
                         .kind = n % 2 ? "advance" : "settlement"});
            // Every third order from o1 gets a second payment of 1.25 by UPI, voided at the offset
            // time. o1's second payment is recorded at the ninth time.
            if (n % 3 == 1) {
                add_payment({.id = id + "-b",
                             .order_id = id,
                             .amount = 1.25,
                             .method = "upi",
                             .recorded_at = times[(n + 7) % kTimes],
                             .voided_at = times[6]});
            }
        }
        // Every third item row by rowid gets line_total_minor one above line_total in hundredths,
        // so a total of 7.25 sits beside 726. On those rows the two columns disagree.
        exec(
            "UPDATE order_items SET line_total_minor = CAST(line_total * 100 AS INTEGER) + 1 "
            "WHERE rowid % 3 = 0");
        // Every seventh item row gets a quantity that is text rather than a number.
        exec("UPDATE order_items SET quantity = 'two' WHERE rowid % 7 = 0");
        const char* changes[] = {
            // Restored from the trash, cancelled, and back from cancelled.
            "UPDATE orders SET trashed_at = NULL WHERE id = 'o10'",
            "UPDATE orders SET status = 'cancelled' WHERE id = 'o5'",
            "UPDATE orders SET status = 'ready' WHERE id = 'o7'",
            // A payment voided on another day, and one moved to another order and day.
            "UPDATE payments SET voided_at = '2026-03-07T10:00:00Z' WHERE id = 'o9-a'",
            "UPDATE payments SET order_id = 'o12', recorded_at = '2026-03-06T04:00:00Z' WHERE id "
            "= 'o13-a'",
            // Renumbered away from its lines and payments, received on another day.
            "UPDATE orders SET id = 'o14b' WHERE id = 'o14'",
            "UPDATE orders SET received_at = '2026-03-03T11:00:00Z' WHERE id = 'o18'",
            // Removed with its lines and payments; removed leaving its payment behind.
            "PRAGMA foreign_keys = ON",
            "DELETE FROM orders WHERE id = 'o19'",
            "PRAGMA foreign_keys = OFF",
            "DELETE FROM orders WHERE id = 'o22'",
            // A line written before its order.
            "INSERT INTO order_items(id,order_id,item_name,service_name,service_type,quantity,"
            "line_total,created_at) VALUES('early','o50','Shirt','Iron','piece',2,9,'t')",
            "PRAGMA foreign_keys = ON",
        };
        // Run in order: foreign keys are on only for the o19 deletion and again after the last
        // entry.
        for (const char* sql : changes) exec(sql);
        // o50 arrives after the early line written for it, so that line only now has its order.
        add_order({.id = "o50", .received_at = "2026-03-06T10:00:00Z", .total = 9});
    }
};

// The whole days added up from their kept figures with the edge days read row by row give the
// summary of the rows, for ranges with edges anywhere in a day, a year, a few days, with and
// without cancelled orders and lines.
TEST_F(SalesDayFiguresTest, KeptDaysGiveTheSummaryOfTheRows) {
    write_shop_days();
    // Edges at midnight, partway through days, across a whole year and over a few days, with
    // cancelled orders included where the third argument is true.
    const records::SalesFilter filters[] = {
        range("2026-03-01T00:00", "2026-03-10T00:00"),
        range("2026-03-01T00:00", "2026-03-10T00:00", true),
        range("2026-03-01T13:37", "2026-03-09T07:05"),
        range("2026-03-01T13:37", "2026-03-09T07:05", true),
        range("2026-01-01T00:00", "2027-01-01T00:00", true),
        range("2026-03-04T00:00", "2026-03-07T00:00"),
    };
    for (const auto& filter : filters) {
        SCOPED_TRACE(filter.from + " " + filter.to);
        // Each of these ranges must be answered from kept days, and for both values of services
        // the kept answer must match the row-by-row one.
        EXPECT_TRUE(answered_from_kept_days(filter));
        for (bool services : {true, false}) {
            EXPECT_EQ(summary(filter, services, false), summary(filter, services, true));
        }
    }
    // Too short for a whole day with a day to spare on each side: the rows alone.
    EXPECT_FALSE(answered_from_kept_days(range("2026-03-04T00:00", "2026-03-06T00:00")));
    auto filtered = range("2026-03-01T00:00", "2026-03-10T00:00");
    // Restricting payment methods must make the kept path decline even for a range it otherwise
    // answers.
    filtered.payment_methods = {"cash"};
    EXPECT_FALSE(answered_from_kept_days(filtered));
}

// A row the summary reads otherwise than the kept figures could say, on a kept day: the summary
// reads the rows instead and gives their answer, a failure with the same message included.
TEST_F(SalesDayFiguresTest, RowsTheKeptFiguresCannotSayAreReadRowByRow) {
    write_shop_days();
    struct Case {
        const char* what;
        const char* change;
        const char* undo;
    };
    // One order on a kept day with one line and one payment, each case changing one of them.
    add_order({.id = "x", .received_at = "2026-03-05T09:00:00Z"});
    add_line("x", "Press", 1, 5);
    add_payment({.id = "x-p", .order_id = "x", .recorded_at = "2026-03-05T09:00:00Z"});
    // Each case breaks one value on order x, its line or its payment. Its undo puts back exactly
    // what was written, since afterwards the summary must equal the one taken before the case.
    const Case cases[] = {
        {"a date text two days from its instant",
         "UPDATE orders SET received_at = '2461104.875' WHERE id = 'x'",
         "UPDATE orders SET received_at = '2026-03-05T09:00:00Z' WHERE id = 'x'"},
        {"a payment voided at a day number",
         "UPDATE payments SET voided_at = '2461104.875' WHERE id = 'x-p'",
         "UPDATE payments SET voided_at = NULL WHERE id = 'x-p'"},
        {"a status stored as bytes",
         "UPDATE orders SET status = CAST(status AS BLOB) WHERE id = 'x'",
         "UPDATE orders SET status = 'received' WHERE id = 'x'"},
        {"a creator stored as bytes",
         "UPDATE orders SET created_by = CAST(created_by AS BLOB) WHERE id = 'x'",
         "UPDATE orders SET created_by = 'admin-1' WHERE id = 'x'"},
        {"a method stored as bytes",
         "UPDATE payments SET method = CAST(method AS BLOB) WHERE id = 'x-p'",
         "UPDATE payments SET method = 'cash' WHERE id = 'x-p'"},
        {"a taker stored as bytes",
         "UPDATE payments SET recorded_by = CAST(recorded_by AS BLOB) WHERE id = 'x-p'",
         "UPDATE payments SET recorded_by = 'admin-1' WHERE id = 'x-p'"},
        {"a service stored as bytes",
         "UPDATE order_items SET service_name = CAST(service_name AS BLOB) WHERE order_id = 'x'",
         "UPDATE order_items SET service_name = 'Press' WHERE order_id = 'x'"},
        {"a service that is not UTF-8",
         "UPDATE order_items SET service_name = CAST(X'50C328' AS TEXT) WHERE order_id = 'x'",
         "UPDATE order_items SET service_name = 'Press' WHERE order_id = 'x'"},
        {"a line amount that is not an integer",
         "UPDATE order_items SET line_total_minor = 12.5 WHERE order_id = 'x'",
         "UPDATE order_items SET line_total_minor = NULL WHERE order_id = 'x'"},
        {"a piece count that is not an integer",
         "UPDATE orders SET piece_count = 1.5 WHERE id = 'x'",
         "UPDATE orders SET piece_count = 0 WHERE id = 'x'"},
        {"an amount too far from zero to add up safely",
         "UPDATE orders SET total_amount = 2e10 WHERE id = 'x'",
         "UPDATE orders SET total_amount = 100 WHERE id = 'x'"},
    };
    // A whole year with cancelled orders included, so every seeded day and order x fall inside it.
    const auto year = range("2026-01-01T00:00", "2027-01-01T00:00", true);
    // The row-by-row summary before any case, against which every undo is checked.
    const std::string before = summary(year, true, true);
    exec("PRAGMA ignore_check_constraints = ON");
    exec("PRAGMA foreign_keys = OFF");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        exec(c.change);
        // While the odd value is present, the kept path must decline and the two readings must
        // still agree, including any failure message.
        EXPECT_FALSE(answered_from_kept_days(year));
        EXPECT_EQ(summary(year, true, false), summary(year, true, true));
        exec(c.undo);
        // After the undo the kept path must answer again, so the undo must clear whatever made it
        // decline.
        EXPECT_TRUE(answered_from_kept_days(year));
        EXPECT_EQ(summary(year, true, false), before);
    }
    exec("PRAGMA foreign_keys = ON");
    exec("PRAGMA ignore_check_constraints = OFF");
}

// A line written before its order gets the copy of its order's received time when the order
// comes, so that the summary counts it whichever way it reads the lines.
TEST_F(SalesDayFiguresTest, ALineWrittenBeforeItsOrderCountsOnceItsOrderComes) {
    // Foreign keys are off only while the line is written, since its order does not exist yet.
    exec("PRAGMA foreign_keys = OFF");
    add_line("late", "Iron", 2, 9);
    exec("PRAGMA foreign_keys = ON");
    // The order comes afterwards, received inside the one-day range read below.
    add_order({.id = "late", .received_at = "2026-03-05T10:00:00Z", .total = 9});
    auto valid = validate_sales_filter(range("2026-03-05T00:00", "2026-03-06T00:00"));
    // rows_only is true here, so this is the row-by-row reading.
    auto s = compute_sales_summary(writer(), *valid, true, true);
    release_writer();
    ASSERT_TRUE(s) << s.message();
    ASSERT_EQ(s->by_service.size(), 1u);
    // The line's total of 9 appears as 900 minor units in a single service group, so the line is
    // counted once and in full.
    EXPECT_EQ(s->by_service[0].amount_minor, 900);
}

class SalesDayFiguresKeptTest : public testing::SalesDatabase {
  protected:
    // Joins every v of the query with spaces. A failed query shows as <failed: and its message>,
    // and no rows or all-NULL values as ''.
    std::string rows(const std::string& sql) {
        auto found = writer().query("SELECT group_concat(v, ' ') AS v FROM (" + sql + ")");
        std::string text = "<failed: " + (found ? std::string() : found.message()) + ">";
        if (found && !found->empty()) {
            auto value = found->front().optional_text("v");
            text = value && *value ? **value : "";
        }
        release_writer();
        return text;
    }
    // The kept rows that keep anything, and what the rows of the file add up to now.
    void expect_kept(const std::string& step) {
        SCOPED_TRACE(step);
        const std::string orders =
            "day || ':' || status || ',' || staff || '=' || orders || ',' || gross || ',' || "
            "discount || ',' || net || ',' || pieces || ',' || odd";
        // Orders are compared per day, status and staff. On the kept side, rows whose figures are
        // all zero are dropped before comparing.
        EXPECT_EQ(rows("SELECT " + orders +
                       " AS v FROM sales_day_orders WHERE orders <> 0 OR gross <> 0 OR discount "
                       "<> 0 OR net <> 0 OR pieces <> 0 OR odd <> 0 ORDER BY day, status, staff"),
                  rows("SELECT " + orders +
                       " AS v FROM (SELECT day, status, staff, SUM(orders) AS orders, SUM(gross) "
                       "AS gross, SUM(discount) AS discount, SUM(net) AS net, SUM(pieces) AS "
                       "pieces, SUM(odd) AS odd FROM sales_day_order_facts GROUP BY day, status, "
                       "staff) ORDER BY day, status, staff"));
        const std::string lines =
            "day || ':' || cancelled || ',' || service || '=' || lines || ',' || pieces || ',' "
            "|| amount || ',' || odd";
        // Lines are compared per day, cancelled flag and service.
        EXPECT_EQ(rows("SELECT " + lines +
                       " AS v FROM sales_day_lines WHERE lines <> 0 OR pieces <> 0 OR amount <> 0 "
                       "OR odd <> 0 ORDER BY day, cancelled, service"),
                  rows("SELECT " + lines +
                       " AS v FROM (SELECT day, cancelled, service, SUM(lines) AS lines, "
                       "SUM(pieces) AS pieces, SUM(amount) AS amount, SUM(odd) AS odd FROM "
                       "sales_day_line_facts GROUP BY day, cancelled, service) ORDER BY day, "
                       "cancelled, service"));
        const std::string payments =
            "day || ':' || method || ',' || staff || ',' || kind || '=' || taken || ',' || "
            "taken_amount || ',' || voided || ',' || voided_amount || ',' || odd";
        // Payments are compared per day, method, staff and kind, with taken and voided counts and
        // amounts kept apart.
        EXPECT_EQ(rows("SELECT " + payments +
                       " AS v FROM sales_day_payments WHERE taken <> 0 OR taken_amount <> 0 OR "
                       "voided <> 0 OR voided_amount <> 0 OR odd <> 0 ORDER BY day, method, "
                       "staff, kind"),
                  rows("SELECT " + payments +
                       " AS v FROM (SELECT day, method, staff, kind, SUM(taken) AS taken, "
                       "SUM(taken_amount) AS taken_amount, SUM(voided) AS voided, "
                       "SUM(voided_amount) AS voided_amount, SUM(odd) AS odd FROM "
                       "sales_day_payment_facts GROUP BY day, method, staff, kind) ORDER BY day, "
                       "method, staff, kind"));
    }
};

// Every change a write can make to what a day keeps: orders written, priced, given pieces,
// cancelled, trashed and restored, received at another time, renumbered and removed (with and
// without their lines and payments, in and out of the trash), lines and payments written, changed,
// moved and removed, and rows the summary reads otherwise.
TEST_F(SalesDayFiguresKeptTest, FollowEveryChangeOfOrdersLinesAndPayments) {
    // Applied in order to one database, using the seeded ids o1 to o8, p1 to p8 and q1 to q8.
    // Several steps act on rows that earlier steps changed. The line renumbered for o5 is the one
    // that holds no piece, so the piece's link to its line is left alone.
    const std::pair<const char*, std::string> steps[] = {
        {"orders, lines, pieces and payments written", ""},
        {"priced again",
         "UPDATE orders SET subtotal = 50, discount_amount = 5, total_amount = 45 WHERE id = "
         "'o1'"},
        {"a piece removed", "DELETE FROM order_pieces WHERE order_id = 'o1'"},
        {"another creator", "UPDATE orders SET created_by = 'staff-1' WHERE id = 'o2'"},
        {"a cancellation", "UPDATE orders SET status = 'cancelled' WHERE id = 'o1'"},
        {"a status on the same side of cancelled",
         "UPDATE orders SET status = 'collected' WHERE id = 'o2'"},
        {"back from cancelled", "UPDATE orders SET status = 'ready' WHERE id = 'o1'"},
        {"trashed", "UPDATE orders SET trashed_at = '2026-03-06T00:00:00Z' WHERE id = 'o2'"},
        {"restored", "UPDATE orders SET trashed_at = NULL WHERE id = 'o2'"},
        {"received on another day",
         "UPDATE orders SET received_at = '2026-03-07T20:00:00Z' WHERE id = 'o3'"},
        {"received at a day number", "UPDATE orders SET received_at = '2461107.5' WHERE id = 'o3'"},
        {"received at no time", "UPDATE orders SET received_at = 'soon' WHERE id = 'o3'"},
        {"a line changed",
         "UPDATE order_items SET service_name = 'Fold', quantity = 4, line_total = 8, "
         "line_total_minor = 801 WHERE order_id = 'o4'"},
        {"a line moved to another order",
         "UPDATE order_items SET order_id = 'o1' WHERE order_id "
         "= 'o4'"},
        {"a line of another type",
         "UPDATE order_items SET service_type = 'weight' WHERE "
         "order_id = 'o5'"},
        {"a line renumbered and removed",
         "UPDATE order_items SET id = 'x-line' WHERE order_id = 'o5' AND id NOT IN "
         "(SELECT order_item_id FROM order_pieces); DELETE FROM order_items WHERE id = 'x-line'"},
        {"a payment voided",
         "UPDATE payments SET voided_at = '2026-03-08T01:00:00+05:30' WHERE id = 'p1'"},
        {"its void undone", "UPDATE payments SET voided_at = NULL WHERE id = 'p1'"},
        {"a payment moved to another order and time",
         "UPDATE payments SET order_id = 'o4', recorded_at = '2026-03-09T10:00:00Z' WHERE id = "
         "'p2'"},
        {"a payment changed",
         "UPDATE payments SET method = 'upi', recorded_by = 'staff-1', kind = 'settlement', "
         "amount = 7 WHERE id = 'p2'"},
        {"a payment renumbered and removed",
         "UPDATE payments SET id = 'p2b' WHERE id = 'p2'; DELETE FROM payments WHERE id = 'p3'"},
        {"an order renumbered away from its lines and payments",
         "PRAGMA foreign_keys = OFF; UPDATE orders SET id = 'o7b' WHERE id = 'o7'; PRAGMA "
         "foreign_keys = ON"},
        {"an order removed with its lines and payments", "DELETE FROM orders WHERE id = 'o4'"},
        {"a trashed order removed with its payments",
         "UPDATE orders SET trashed_at = 't' WHERE id = 'o8'; DELETE FROM orders WHERE id = "
         "'o8'"},
        {"an order removed, its lines and payments left behind",
         "PRAGMA foreign_keys = OFF; DELETE FROM orders WHERE id = 'o6'; PRAGMA foreign_keys = "
         "ON"},
        {"a trashed order removed, its payments left behind",
         "UPDATE orders SET trashed_at = 't' WHERE id = 'o5'; PRAGMA foreign_keys = OFF; DELETE "
         "FROM orders WHERE id = 'o5'; PRAGMA foreign_keys = ON"},
        {"a trashed order written for payments left behind",
         "INSERT INTO orders(id,order_number,customer_name,customer_phone,order_type,received_at,"
         "created_by,created_at,updated_at,origin_device_id,trashed_at) VALUES('o6','B-o6b','X',"
         "'1','piece','2026-03-02T10:00:00Z','admin-1','t','t','test','t')"},
        {"restored to its left-behind lines and payments",
         "UPDATE orders SET trashed_at = NULL WHERE id = 'o6'"},
        {"keys and amounts the summary reads otherwise",
         "PRAGMA ignore_check_constraints = ON; UPDATE orders SET status = CAST(status AS BLOB), "
         "piece_count = 2.5 WHERE id = 'o1'; UPDATE payments SET kind = CAST(kind AS BLOB) WHERE "
         "id = 'p1'; UPDATE order_items SET line_total_minor = 'x' WHERE order_id = 'o2'; UPDATE "
         "orders SET total_amount = 1e300 WHERE id = 'o2'; PRAGMA ignore_check_constraints = OFF"},
        {"everything removed", "DELETE FROM payments; DELETE FROM order_items; DELETE FROM orders"},
    };
    for (const auto& [step, sql] : steps) {
        if (sql.empty()) {
            const char* times[] = {"2026-03-05T06:00:00Z",      "2026-03-05T18:29:59Z",
                                   "2026-03-05T18:30:00Z",      "2026-03-06T02:00:00+05:30",
                                   "2026-03-06T21:00:00-05:00", "10:00",
                                   "2026-03-07 09:00",          "not a time"};
            for (int i = 0; i < 8; ++i) {
                std::string id = "o" + std::to_string(i + 1);
                add_order({.id = id,
                           .received_at = times[i],
                           .status = i == 6 ? "cancelled" : "ready",
                           .trashed = i == 7});
                // add_piece gives each order an Iron line with a piece. The next call adds a
                // second line: i = 0 gives Iron with quantity 1, total 0 and type weight, and i =
                // 1 gives Wash with quantity 2, total 2.5 and type piece.
                add_piece(id);
                add_line(id, i % 2 ? "Wash" : "Iron", 1 + i, 2.5 * i, i % 3 ? "piece" : "weight");
                add_payment({.id = "p" + std::to_string(i + 1),
                             .order_id = id,
                             .recorded_at = times[(i + 3) % 8],
                             .voided_at = i % 3 ? "" : times[(i + 5) % 8]});
                // For odd i, q payments are UPI advances voided at their own recorded time; for
                // even i they are cash settlements left standing.
                add_payment({.id = "q" + std::to_string(i + 1),
                             .order_id = id,
                             .method = i % 2 ? "upi" : "cash",
                             .recorded_at = times[i],
                             .voided_at = i % 2 ? times[i] : "",
                             .kind = i % 2 ? "advance" : "settlement"});
            }
        } else {
            exec(sql);
        }
        // Checked after every step, seed included, so a mismatch is traced to its step.
        expect_kept(step);
    }
    // Once everything is removed, no kept day may hold a non-zero count or odd figure in any of
    // the three tables.
    EXPECT_EQ(rows("SELECT day AS v FROM sales_day_orders WHERE orders <> 0 OR odd <> 0 UNION ALL "
                   "SELECT day FROM sales_day_lines WHERE lines <> 0 OR odd <> 0 UNION ALL SELECT "
                   "day FROM sales_day_payments WHERE taken <> 0 OR voided <> 0 OR odd <> 0"),
              "");
}

}  // namespace
}  // namespace tavoline
