/*
 * Checks counter_sales_summary and the cancellation statement it uses against slower statements
 * written here. ReferenceSummary rebuilds a whole summary with one statement per breakdown, and
 * straightforward_cancellations_sql times each cancelled order with a correlated subquery; the
 * grouped test compares both with the real results through encoded reply text or rows_text. The
 * remaining tests pin single rules with hand-worked numbers: half-up averages, payments counted
 * when recorded and when voided, cancellations timed by audit row, expenses per shop day, when
 * profit is given, sort tie-breaks, literal search, the order of refusals, and which accounts the
 * staff filter lists.
 */
#include <gtest/gtest.h>

#include "insights/rows_text.h"
#include "insights/sales_database.h"
#include "insights/sales_summary.h"
#include "wire/json_writer.h"
#include "wire/reply_encoder.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

using testing::OrderRow;
using testing::PaymentRow;

// The shop day 2026-03-05 is 2026-03-04T18:30Z .. 2026-03-05T18:30Z.
records::SalesFilter day(std::string from = "2026-03-05T00:00",
                         std::string to = "2026-03-06T00:00") {
    // Only the range is set; with the default arguments it is the single shop day 2026-03-05.
    records::SalesFilter filter;
    filter.from = std::move(from);
    filter.to = std::move(to);
    return filter;
}

class SalesSummaryTest : public testing::SalesDatabase {
  protected:
    // Records a failure and returns an empty summary, so the test still goes on to compare fields.
    records::SalesSummary summary(const records::SalesFilter& filter) {
        auto result = counter_sales_summary(state_, session_, filter);
        EXPECT_TRUE(result) << result.message();
        return result ? *result : records::SalesSummary{};
    }
};

// The summary as the separate statements compute it: orders by status and by creator apart, four
// payment statements that find their rows by the time test alone, the cancellation times of every
// audited order grouped over the whole audit table.
class ReferenceSummary {
  public:
    // Keeps references to the connection and filter, so both must outlive the object; the test
    // builds and uses it in one expression.
    ReferenceSummary(storage::Connection& connection, const ValidSalesFilter& filter)
        : c_(connection), f_(filter) {}

    // Each breakdown comes from its own statement and is then sorted with the summary's own sort
    // functions, so only figures, not ordering, can differ.
    records::SalesSummary build() {
        // Names are looked up per staff id as entries are created; ids with no counter account
        // keep no name.
        auto accounts = c_.query("SELECT id, full_name FROM counter_accounts");
        for (const auto& row : *accounts) {
            names_[*row.text("id")] = *row.text("full_name");
        }
        const std::string where = sales_order_where(f_);
        // Orders are grouped by status: every group adds to the overall totals and gets its own
        // by_status entry with count and net.
        for (const auto& row :
             rows("SELECT status, COUNT(*) AS n, COALESCE(SUM(g), 0) AS g, COALESCE(SUM(d), 0) AS "
                  "d, COALESCE(SUM(t), 0) AS t, COALESCE(SUM(pc), 0) AS pc FROM (SELECT o.status "
                  "AS status, CAST(ROUND(o.subtotal * 100) AS INTEGER) AS g, "
                  "CAST(ROUND(o.discount_amount * 100) AS INTEGER) AS d, CAST(ROUND(o.total_amount "
                  "* 100) AS INTEGER) AS t, (SELECT COUNT(*) FROM order_pieces op WHERE "
                  "op.order_id = o.id) AS pc FROM orders o WHERE " +
                  where + ") GROUP BY status")) {
            auto& t = s_.totals;
            t.orders += *row.integer("n");
            t.gross_minor += *row.integer("g");
            t.discount_minor += *row.integer("d");
            t.net_billed_minor += *row.integer("t");
            t.pieces += *row.integer("pc");
            s_.by_status.push_back({*row.text("status"), *row.integer("n"), *row.integer("t")});
        }
        sort_status_sales(s_.by_status);
        for (const auto& row :
             rows("SELECT staff, COUNT(*) AS n, COALESCE(SUM(t), 0) AS t FROM (SELECT "
                  "o.created_by AS staff, CAST(ROUND(o.total_amount * 100) AS INTEGER) AS t FROM "
                  "orders o WHERE " +
                  where + ") GROUP BY staff")) {
            // A null creator is keyed as the empty id.
            auto& entry = staff((*row.optional_text("staff")).value_or(""));
            entry.orders = *row.integer("n");
            entry.net_billed_minor = *row.integer("t");
        }
        // The same statements run once for payments found by recorded time, counted as collected,
        // and once by voided time, counted as refunded.
        for (const char* column : {"p.recorded_at", "p.voided_at"}) {
            bool refunds = std::string(column) == "p.voided_at";
            const std::string payments =
                "FROM payments p JOIN orders o ON o.id = p.order_id WHERE " +
                sales_payment_where(f_, column);
            for (const auto& row :
                 rows("SELECT p.method AS method, p.recorded_by AS staff, COUNT(*) AS n, "
                      "COALESCE(SUM(CAST(ROUND(p.amount * 100) AS INTEGER)), 0) AS amount " +
                      payments + " GROUP BY p.method, p.recorded_by")) {
                // methods_ and staff_ are keyed maps, so rows from both passes merge into one
                // entry per method or staff id.
                auto& method = methods_[*row.text("method")];
                method.method = *row.text("method");
                std::int64_t amount = *row.integer("amount");
                (refunds ? method.refunded_minor : method.collected_minor) += amount;
                // Only the recorded pass counts payments, so a payment voided in the period is
                // counted once though its amount shows on both sides.
                if (!refunds) method.payments += *row.integer("n");
                auto& entry = staff(*row.text("staff"));
                (refunds ? entry.refunded_minor : entry.collected_minor) += amount;
                (refunds ? s_.totals.refunded_minor : s_.totals.collected_minor) += amount;
            }
            // A kind of advance goes to the advance side and any other kind to balance, so
            // settlement payments end up under balance.
            for (const auto& row :
                 rows("SELECT p.kind AS kind, COALESCE(SUM(CAST(ROUND(p.amount * 100) AS "
                      "INTEGER)), 0) AS amount " +
                      payments + " GROUP BY p.kind")) {
                bool advance = *row.text("kind") == "advance";
                auto& t = s_.totals;
                (refunds ? (advance ? t.advance_refunded_minor : t.balance_refunded_minor)
                         : (advance ? t.advance_collected_minor : t.balance_collected_minor)) +=
                    *row.integer("amount");
            }
        }
        // Pieces count only piece and combined lines, by quantity cast to an integer, so a
        // quantity of 'two' adds 0; the amount prefers line_total_minor and falls back to
        // line_total rounded to paise.
        for (const auto& row :
             rows("SELECT oi.service_name AS service, COALESCE(SUM(CASE WHEN oi.service_type IN "
                  "('piece', 'combined') THEN CAST(oi.quantity AS INTEGER) ELSE 0 END), 0) AS "
                  "pieces, COALESCE(SUM(COALESCE(oi.line_total_minor, CAST(ROUND(oi.line_total * "
                  "100) AS INTEGER))), 0) AS amount FROM order_items oi JOIN orders o ON o.id = "
                  "oi.order_id WHERE " +
                  where + " GROUP BY oi.service_name")) {
            s_.by_service.push_back(
                {*row.text("service"), *row.integer("pieces"), *row.integer("amount")});
        }
        sort_service_sales(s_.by_service);
        // The map values become the lists, which are then sorted as the summary sorts them.
        s_.by_method = wire::collect_map_values(std::move(methods_));
        s_.by_staff = wire::collect_map_values(std::move(staff_));
        sort_method_sales(s_.by_method);
        sort_staff_sales(s_.by_staff);
        // Each cancelled order is timed by its newest audit cancellation, else by updated_at, and
        // kept when that time in Unix seconds lies in the half-open range; a time strftime cannot
        // read gives NULL and drops out.
        auto cancelled = rows(
            "SELECT COUNT(*) AS n, COALESCE(SUM(net), 0) AS amount FROM ( SELECT "
            "CAST(ROUND(o.total_amount * 100) AS INTEGER) AS net, COALESCE(c.at, o.updated_at) AS "
            "cancelled_at FROM orders o LEFT JOIN (SELECT entity_id, MAX(created_at) AS at FROM "
            "counter_audit WHERE action = 'order_cancelled' AND entity_type = 'order' GROUP BY "
            "entity_id) c ON c.entity_id = o.id WHERE " +
            cancelled_order_where(f_) +
            ") WHERE CAST(strftime('%s', cancelled_at) AS INTEGER) >= " +
            std::to_string(f_.range->first) +
            " AND CAST(strftime('%s', cancelled_at) AS INTEGER) < " +
            std::to_string(f_.range->second));
        // The aggregate returns one row even with no cancellations, so front() is present.
        s_.cancelled_count = *cancelled.front().integer("n");
        s_.cancelled_minor = *cancelled.front().integer("amount");
        return s_;
    }

  private:
    // Runs a statement through query_sales with the filter bound, recording a failure and giving
    // no rows instead.
    std::vector<storage::Row> rows(const std::string& sql) {
        auto result = query_sales(c_, sql, f_);
        EXPECT_TRUE(result) << result.message();
        return result ? *result : std::vector<storage::Row>{};
    }
    // operator[] creates the entry on first use; id and name are set again on each call to the
    // same values.
    records::StaffSales& staff(const std::string& id) {
        auto& entry = staff_[id];
        entry.staff_id = id;
        if (auto name = names_.find(id); name != names_.end()) entry.name = name->second;
        return entry;
    }

    storage::Connection& c_;
    const ValidSalesFilter& f_;
    records::SalesSummary s_;
    // Account names by id, filled once at the start of build.
    std::map<std::string, std::string> names_;
    // Created by whichever pass first sees a method.
    std::map<std::string, records::MethodSales> methods_;
    std::map<std::string, records::StaffSales> staff_;
};

// The cancellations as first written: every cancelled order of the file, the newest audit row
// looked up for each bound.
std::string straightforward_cancellations_sql(const ValidSalesFilter& valid) {
    // The seconds of cancelled_at, compared against the validated range bounds, which are Unix
    // seconds.
    const std::string at = "CAST(strftime('%s', cancelled_at) AS INTEGER)";
    // The correlated subquery finds the newest audit cancellation per order; cancellations_sql
    // must give the same count and amount.
    return "SELECT COUNT(*) AS n, COALESCE(SUM(net), 0) AS amount FROM ( SELECT "
           "CAST(ROUND(o.total_amount * 100) AS INTEGER) AS net, COALESCE((SELECT "
           "MAX(a.created_at) FROM counter_audit a WHERE a.entity_type = 'order' AND "
           "a.entity_id = o.id AND a.action = 'order_cancelled'), o.updated_at) AS cancelled_at "
           "FROM orders o WHERE " +
           cancelled_order_where(valid) + ") WHERE " + at +
           " >= " + std::to_string(valid.range->first) + " AND " + at + " < " +
           std::to_string(valid.range->second);
}

// A mixed data set is summed by counter_sales_summary and by ReferenceSummary under eight filters,
// and the cancellation statement is checked against its straightforward form under each.
TEST_F(SalesSummaryTest, GroupedPassesEqualTheSeparateStatements) {
    exec("PRAGMA foreign_keys = OFF");
    // Index 0 is one second before the shop day and 1 its first instant; 3 is its last second with
    // a fraction, 4 the next day's start, 5 four days earlier.
    const char* times[] = {"2026-03-04T18:29:59Z",     "2026-03-04T18:30:00+00:00",
                           "2026-03-05T09:00:00.500Z", "2026-03-05T18:29:59.900+00:00",
                           "2026-03-05T18:30:00Z",     "2026-03-01T06:00:00Z"};
    const char* statuses[] = {"received", "ready", "collected", "cancelled"};
    const char* methods[] = {"cash", "upi", "card"};
    const char* staff[] = {"admin-1", "staff-1", "gone"};
    // 36 orders vary time, status, creator, discount, name, update time and trash flag on
    // different cycles; orders 0, 13 and 26 are trashed.
    for (int n = 0; n < 36; ++n) {
        std::string id = "o" + std::to_string(n);
        add_order({.id = id,
                   .received_at = times[n % 6],
                   .total = 10.0 + n,
                   .status = statuses[n % 4],
                   .created_by = staff[n % 3],
                   .discount = n % 5 == 0 ? 2.0 : 0.0,
                   .customer_name = n % 2 ? "Asha" : "Ravi",
                   // Cancellations timed by their updated_at when no audit row names them.
                   .updated_at = times[(n + 2) % 6],
                   .trashed = n % 13 == 0});
        // Every third order gets one piece.
        if (n % 3 == 0) add_piece(id);
        // Lines by service, a quantity stored as text, a price kept in paise or only in rupees.
        if (n % 2 == 1) add_line(id, n % 4 == 1 ? "Wash" : "Dry clean", 1.0 + n % 3, 2.5 * n);
        // Orders with n % 5 == 2 get a second Wash line; a combined line adds 1 piece through the
        // integer cast of 1.5, a weight line none.
        if (n % 5 == 2) add_line(id, "Wash", 1.5, 7.25, n % 2 ? "weight" : "combined");
        // Some orders get one audit cancellation and some two at different times, so the newest
        // one decides.
        if (n % 8 == 3) add_cancellation(id, times[(n + 1) % 6]);
        if (n % 8 == 7) {
            add_cancellation(id, times[n % 6]);
            add_cancellation(id, times[(n + 3) % 6]);
        }
        // Payments taken in, before and after the period, some voided in it or later.
        add_payment({.id = id + "-a",
                     .order_id = id,
                     .amount = 3.0 + n,
                     .method = methods[n % 3],
                     .recorded_at = times[(n + 1) % 6],
                     .recorded_by = staff[(n + 1) % 3],
                     .voided_at = n % 4 == 0 ? times[(n + 2) % 6] : "",
                     .kind = n % 2 ? "advance" : "settlement"});
        // Orders with n % 3 == 1 also get a small upi payment voided at times[3], the last second
        // of the shop day.
        if (n % 3 == 1) {
            add_payment({.id = id + "-b",
                         .order_id = id,
                         .amount = 1.25,
                         .method = "upi",
                         .recorded_at = times[(n + 4) % 6],
                         .voided_at = times[3]});
        }
    }
    // Times that hold no instant, on an order and on its payments.
    add_order({.id = "u1", .received_at = "not a time", .total = 7});
    // Unreadable times must be left out of every time-based sum by both sides alike.
    add_piece("u1");
    add_payment({.id = "u1-a", .order_id = "u1", .recorded_at = "not a time"});
    // Belongs to o1 and has a readable recorded time, 10:00 at the shop, with an unreadable voided
    // time.
    add_payment({.id = "u1-b",
                 .order_id = "o1",
                 .recorded_at = "2026-03-05T10:00:00+05:30",
                 .voided_at = "not a time"});
    // Quantities stored as readable and unreadable text, and every third line's line_total_minor
    // set one paisa off the rupee figure, so both sides must prefer the stored paise.
    exec("UPDATE order_items SET quantity = '3' WHERE rowid % 4 = 0");
    exec("UPDATE order_items SET quantity = 'two' WHERE rowid % 7 = 0");
    exec(
        "UPDATE order_items SET line_total_minor = CAST(line_total * 100 AS INTEGER) + 1 WHERE "
        "rowid % 3 = 0");
    exec("PRAGMA foreign_keys = ON");
    // Eight filters: the plain day, each narrowing field alone, cancelled orders included, and a
    // six-day range.
    std::vector<records::SalesFilter> filters(8, day());
    filters[1].staff_id = "staff-1";
    filters[2].payment_methods = {"upi", "card"};
    filters[3].statuses = {"cancelled", "ready"};
    filters[4].search = "asha";
    filters[5].discounted_only = true;
    filters[6].include_cancelled = true;
    filters[7] = day("2026-03-01T00:00", "2026-03-07T00:00");
    for (const auto& filter : filters) {
        auto valid = validate_sales_filter(filter);
        ASSERT_TRUE(valid);
        auto expected = ReferenceSummary(writer(), *valid).build();
        // The cancellation statement is checked against its correlated form under the same filter
        // before the summary runs.
        auto inline_times =
            query_sales(writer(), straightforward_cancellations_sql(*valid), *valid);
        auto once = query_sales(writer(), cancellations_sql(*valid), *valid);
        ASSERT_TRUE(inline_times && once);
        EXPECT_EQ(testing::rows_text(*once), testing::rows_text(*inline_times));
        release_writer();
        auto actual = summary(filter);
        // ReferenceSummary does not compute these fields, so they are cleared; everything else
        // must match in the encoded reply.
        actual.average_order_minor = actual.net_collected_minor = actual.expenses_minor = 0;
        actual.profit_minor.reset();
        EXPECT_EQ(wire::encode_reply(actual).text, wire::encode_reply(expected).text);
    }
}

TEST_F(SalesSummaryTest, AveragesRoundHalfUp) {
    add_order({.id = "a", .total = 3.33});
    add_order({.id = "b", .total = 3.33});
    add_order({.id = "c", .total = 3.34});
    // 333 + 333 + 334 = 1000 minor over three orders is 333.33, rounded to 333.
    EXPECT_EQ(summary(day()).average_order_minor, 333);
    // Clears the first set so the second average is over two orders only.
    exec("DELETE FROM orders");
    add_order({.id = "d", .total = 1.50});
    add_order({.id = "e", .total = 1.51});
    auto s = summary(day());
    EXPECT_EQ(s.totals.orders, 2);
    EXPECT_EQ(s.totals.net_billed_minor, 301);
    // 301 over two is 150.5, and half rounds up to 151.
    EXPECT_EQ(s.average_order_minor, 151);
}

TEST_F(SalesSummaryTest, PaymentsCountWhenRecordedAndWhenVoided) {
    // The order was received days before, so no orders fall in the period and only payments move
    // the figures.
    add_order({.id = "a", .received_at = "2026-03-01T06:00:00+00:00"});
    // Recorded and voided today: collected and refunded, one payment.
    add_payment({.id = "p1",
                 .order_id = "a",
                 .amount = 40,
                 .method = "upi",
                 .voided_at = "2026-03-05T08:00:00+00:00"});
    // Recorded days ago, voided today: refunded only.
    add_payment({.id = "p2",
                 .order_id = "a",
                 .amount = 25,
                 .method = "card",
                 .recorded_at = "2026-03-02T06:00:00+00:00",
                 .voided_at = "2026-03-05T09:00:00+00:00",
                 .kind = "settlement"});
    // A staff member who only took a payment.
    add_payment({.id = "p3",
                 .order_id = "a",
                 .amount = 10,
                 .recorded_by = "staff-1",
                 .kind = "settlement"});
    // Collected is p1 and p3, 40 + 10; refunded is p1 and p2, 40 + 25; net collected is their
    // difference, -1500.
    auto s = summary(day());
    EXPECT_EQ(s.totals.orders, 0);
    EXPECT_EQ(s.totals.collected_minor, 5000);
    EXPECT_EQ(s.totals.refunded_minor, 6500);
    EXPECT_EQ(s.net_collected_minor, -1500);
    // p1 has no kind and is summed as advance on both sides; p2 and p3, settlements, go to
    // balance.
    EXPECT_EQ(s.totals.advance_collected_minor, 4000);
    EXPECT_EQ(s.totals.balance_collected_minor, 1000);
    EXPECT_EQ(s.totals.advance_refunded_minor, 4000);
    EXPECT_EQ(s.totals.balance_refunded_minor, 2500);
    // Methods come out upi, cash, card, in line with falling collected amounts 4000, 1000 and 0;
    // card still appears, with no payments, because of its refund.
    ASSERT_EQ(s.by_method.size(), 3u);
    EXPECT_EQ(s.by_method[0].method, "upi");
    EXPECT_EQ(s.by_method[0].payments, 1);
    EXPECT_EQ(s.by_method[0].refunded_minor, 4000);
    EXPECT_EQ(s.by_method[1].method, "cash");
    EXPECT_EQ(s.by_method[2].method, "card");
    EXPECT_EQ(s.by_method[2].payments, 0);
    EXPECT_EQ(s.by_method[2].collected_minor, 0);
    // The account that only took a payment appears with zero orders and its name from the
    // accounts.
    ASSERT_EQ(s.by_staff.size(), 2u);
    EXPECT_EQ(s.by_staff[1].staff_id, "staff-1");
    EXPECT_EQ(s.by_staff[1].name, "Bina");
    EXPECT_EQ(s.by_staff[1].orders, 0);
    EXPECT_EQ(s.by_staff[1].collected_minor, 1000);
}

TEST_F(SalesSummaryTest, CancellationsTimedByAuditRowElseUpdatedAt) {
    add_order({.id = "a",
               .received_at = "2026-02-01T06:00:00+00:00",
               .total = 70,
               .status = "cancelled",
               .updated_at = "2026-03-05T05:00:00+00:00"});
    add_order({.id = "b",
               .received_at = "2026-02-01T06:00:00+00:00",
               .total = 30,
               .status = "cancelled",
               .updated_at = "2026-03-05T05:00:00+00:00"});
    // The latest cancellation of b lies outside the day.
    add_cancellation("b", "2026-03-05T05:00:00+00:00");
    add_cancellation("b", "2026-03-06T05:00:00+00:00");
    add_order({.id = "c", .status = "cancelled", .trashed = true});
    // a has no audit row and is timed by updated_at, 10:30 inside the day; b's newest audit row,
    // 10:30 on 03-06 at the shop, puts it outside although its older row and updated_at lie
    // inside; trashed c is left out.
    auto s = summary(day());
    EXPECT_EQ(s.cancelled_count, 1);
    EXPECT_EQ(s.cancelled_minor, 7000);
    EXPECT_EQ(s.totals.orders, 0);
}

TEST_F(SalesSummaryTest, CancellationsFoundThroughTheirTimesEqualEveryCancelledOrder) {
    // Times on and either side of the shop day 2026-03-05, with another zone offset, in the same
    // second with and without a fraction, and one that cannot be read.
    const char* times[] = {"2026-03-04T18:29:59Z",      "2026-03-04T18:30:00.000Z",
                           "2026-03-05T00:00:00+05:30", "2026-03-05T12:00:00Z",
                           "2026-03-05T12:00:00.250Z",  "2026-03-05T23:59:59.900+05:30",
                           "2026-03-05T18:30:00Z",      "not a time"};
    const int kTimes = 8;
    // Every seventh order is not cancelled and orders 12, 25 and 38 are trashed. For n = 5 the
    // audit rows are times[1], shop midnight of 03-05, and times[6], shop midnight of 03-06, so
    // the newer one lies outside the day.
    for (int n = 0; n < 48; ++n) {
        std::string id = "c" + std::to_string(n);
        add_order({.id = id,
                   .received_at = "2026-02-01T06:00:00Z",
                   .total = 10.0 + n,
                   .status = n % 7 == 6 ? "received" : "cancelled",
                   .created_by = n % 2 ? "admin-1" : "staff-1",
                   .updated_at = times[n % kTimes],
                   .trashed = n % 13 == 12});
        // No audit row, one, or two whose newest may lie outside the day while the other inside.
        if (n % 3 >= 1) add_cancellation(id, times[(n / 3) % kTimes]);
        if (n % 3 == 2) add_cancellation(id, times[(n / 3 + 5) % kTimes]);
    }
    // The day, the day before, the day's last 6.5 hours, the day after and nearly a whole year,
    // followed by a staff and a status narrowing.
    std::vector<records::SalesFilter> filters = {day(), day("2026-03-04T00:00", "2026-03-05T00:00"),
                                                 day("2026-03-05T17:30", "2026-03-06T00:00"),
                                                 day("2026-03-06T00:00", "2026-03-07T00:00"),
                                                 day("2026-01-01T00:00", "2026-12-31T00:00")};
    filters.push_back(day());
    filters.back().staff_id = "staff-1";
    filters.push_back(day());
    filters.back().statuses = {"ready"};
    for (const auto& filter : filters) {
        auto valid = validate_sales_filter(filter);
        ASSERT_TRUE(valid);
        auto expected = query_sales(writer(), straightforward_cancellations_sql(*valid), *valid);
        auto found = query_sales(writer(), cancellations_sql(*valid), *valid);
        ASSERT_TRUE(expected && found);
        // rows_text gives both result sets one text form, so count and amount are compared at
        // once.
        EXPECT_EQ(testing::rows_text(*found), testing::rows_text(*expected))
            << filter.from << " " << filter.to;
        release_writer();
    }
}

TEST_F(SalesSummaryTest, ExpensesCoverTheShopDaysOfThePeriod) {
    add_expense("2026-03-05", 10);
    add_expense("2026-03-06", 5);
    add_expense("2026-03-04", 1);
    // Expenses cover every shop day the range touches: 09:30 on 03-05 to midnight touches only
    // 03-05, giving 1000 minor; one minute past midnight adds 03-06, giving 1500. 03-04 never
    // counts.
    EXPECT_EQ(summary(day("2026-03-05T09:30", "2026-03-06T00:00")).expenses_minor, 1000);
    EXPECT_EQ(summary(day("2026-03-05T09:30", "2026-03-06T00:01")).expenses_minor, 1500);
}

TEST_F(SalesSummaryTest, ProfitOnlyWithoutNarrowingFilters) {
    add_order({.id = "a"});
    add_payment({.id = "p", .order_id = "a", .amount = 60});
    add_expense("2026-03-05", 20);
    // The 60.00 collected less the 20.00 expense.
    EXPECT_EQ(summary(day()).profit_minor, 4000);
    auto cancelled = day();
    cancelled.include_cancelled = true;
    // Including cancelled orders does not narrow the money, so profit is still given.
    EXPECT_EQ(summary(cancelled).profit_minor, 4000);
    std::vector<records::SalesFilter> narrowed(5, day());
    narrowed[0].staff_id = "admin-1";
    narrowed[1].search = "B-";
    narrowed[2].payment_methods = {"cash"};
    narrowed[3].statuses = {"received"};
    narrowed[4].discounted_only = true;
    // Any narrowing field leaves profit unset, while expenses, which these fields do not filter,
    // stay at 2000.
    for (const auto& filter : narrowed) {
        auto s = summary(filter);
        EXPECT_FALSE(s.profit_minor);
        EXPECT_EQ(s.expenses_minor, 2000);
    }
}

TEST_F(SalesSummaryTest, BreakdownsAndTheirTieBreaks) {
    add_account("zed", "Zed", "staff");
    add_account("amy", "amy", "staff");
    // An older user row with no counter account behind it.
    exec(
        "INSERT INTO local_users(id,full_name,pin_hash,pin_salt,role,created_at,updated_at) "
        "VALUES('gone','Gone','x','y','admin','2024-01-01','2024-01-01')");
    add_order({.id = "a", .total = 10, .status = "ready", .created_by = "zed"});
    add_order({.id = "b", .total = 10, .status = "collected", .created_by = "amy"});
    add_order({.id = "c", .total = 10, .status = "ready", .created_by = "gone"});
    add_payment({.id = "p1", .order_id = "a", .amount = 5, .method = "upi"});
    add_payment({.id = "p2", .order_id = "a", .amount = 5, .method = "cash"});
    add_line("a", "Wash", 2, 8);
    add_line("a", "Iron", 3, 2);
    add_line("b", "Iron", 1.5, 8, "weight");
    // ready comes first with two orders and 20.00 against collected's one.
    auto s = summary(day());
    ASSERT_EQ(s.by_status.size(), 2u);
    EXPECT_EQ(s.by_status[0].status, "ready");
    ASSERT_EQ(s.by_method.size(), 2u);
    // Cash and upi each took 5.00; the tie puts cash first by name.
    EXPECT_EQ(s.by_method[0].method, "cash");
    // Asha only took the payments.
    ASSERT_EQ(s.by_staff.size(), 4u);
    EXPECT_EQ(s.by_staff[3].name, "Asha");
    // The user row with no counter account sorts first and has no name; the other creators follow
    // by name in byte order, and the account that only took payments comes last.
    EXPECT_EQ(s.by_staff[0].staff_id, "gone");
    EXPECT_FALSE(s.by_staff[0].name);
    EXPECT_EQ(s.by_staff[1].name, "Zed");  // uppercase before lowercase
    EXPECT_EQ(s.by_staff[2].name, "amy");
    // Iron totals 2.00 + 8.00 = 1000 minor, ahead of Wash's 800; its 3 pieces come from the piece
    // line, the weight line adding none.
    ASSERT_EQ(s.by_service.size(), 2u);
    EXPECT_EQ(s.by_service[0].service, "Iron");
    EXPECT_EQ(s.by_service[0].pieces, 3);
    EXPECT_EQ(s.by_service[0].amount_minor, 1000);
    EXPECT_EQ(s.by_service[1].pieces, 2);
}

// The lines are matched to their orders by the orders' keys in byte order; an order whose id is
// stored as bytes has no place in that order, and its lines still count.
TEST_F(SalesSummaryTest, LinesOfAnOrderWithAnIdStoredAsBytesCount) {
    add_order({.id = "a", .received_at = "2026-03-05T09:00:00Z", .total = 10});
    add_order({.id = "b", .received_at = "2026-03-05T10:00:00Z", .total = 10});
    add_line("a", "Wash", 2, 8);
    add_line("b", "Iron", 1, 3);
    exec("PRAGMA foreign_keys = OFF");
    // Both the order and its lines get the BLOB id, so they still join while the key's sort
    // position changes.
    exec("UPDATE orders SET id = CAST(id AS BLOB) WHERE id = 'b'");
    exec("UPDATE order_items SET order_id = CAST(order_id AS BLOB) WHERE order_id = 'b'");
    exec("PRAGMA foreign_keys = ON");
    release_writer();
    auto s = summary(day());
    // Both orders still count, and Iron keeps its 3.00 as 300 minor, placed after Wash's 800.
    EXPECT_EQ(s.totals.orders, 2);
    ASSERT_EQ(s.by_service.size(), 2u);
    EXPECT_EQ(s.by_service[0].service, "Wash");
    EXPECT_EQ(s.by_service[1].service, "Iron");
    EXPECT_EQ(s.by_service[1].amount_minor, 300);
}

TEST_F(SalesSummaryTest, LongListsSortLikeShortOnes) {
    std::vector<records::ServiceSales> list;
    // Thirty entries over seven names and three amounts, so there are many ties of both kinds.
    for (int i = 0; i < 30; ++i) list.push_back({"s" + std::to_string(i % 7), 0, i % 3});
    sort_service_sales(list);
    // Each neighbouring pair must be in order: larger amount first, equal amounts by service name
    // ascending.
    for (std::size_t i = 1; i < list.size(); ++i) {
        const auto& a = list[i - 1];
        const auto& b = list[i];
        EXPECT_TRUE(a.amount_minor > b.amount_minor ||
                    (a.amount_minor == b.amount_minor && a.service <= b.service));
    }
}

TEST_F(SalesSummaryTest, SearchMatchesLiterally) {
    add_order({.id = "a", .customer_name = "x' OR 1=1 --"});
    add_order({.id = "b"});
    auto filter = day();
    filter.search = "x' OR 1=1 --";
    // The quote and comment marks match only the name that holds them.
    EXPECT_EQ(summary(filter).totals.orders, 1);
    filter.search = "%";
    // A percent sign is not a wildcard here: neither name contains one, so no order matches.
    EXPECT_EQ(summary(filter).totals.orders, 0);
}

TEST_F(SalesSummaryTest, RefusalsComeBeforeTheDatabase) {
    // The refusals come in order: login, then administrator role, then the range, then the
    // database.
    sign_in_staff();
    auto refused = counter_sales_summary(state_, session_, day());
    EXPECT_EQ(refused.message(), "Administrator access is required to view sales.");
    DatabaseState closed = DatabaseState::unavailable("The database is gone.");
    // The closed state still gives the role refusal to staff, so the role check runs before the
    // database is touched.
    EXPECT_EQ(counter_sales_summary(closed, session_, day()).message(),
              "Administrator access is required to view sales.");
    sign_in_admin();
    // An admin with a closed database gets the range error first; only a valid range reaches the
    // open error.
    EXPECT_EQ(counter_sales_summary(closed, session_, day("2026-03-05T00:00", "2026-03-04T00:00"))
                  .message(),
              "The end of the range must be after its start.");
    EXPECT_EQ(counter_sales_summary(closed, session_, day()).message(), *closed.open_error());
    session_.clear();
    // With the session cleared, even the open database refuses with the login message.
    EXPECT_EQ(counter_sales_summary(state_, session_, day()).message(),
              "Log in before using the local counter.");
}

}  // namespace
}  // namespace tavoline

#include "insights/staff_options.h"

namespace tavoline {
namespace {

class StaffOptionsTest : public testing::SalesDatabase {};

TEST_F(StaffOptionsTest, AccountsThatTookOrdersOrPayments) {
    // No account is listed before any order or payment names it.
    auto none = counter_sales_staff_options(state_, session_);
    ASSERT_TRUE(none) << none.message();
    EXPECT_TRUE(none->empty());
    add_account("b-2", "ravi", "staff");
    add_account("a-1", "Ravi", "staff", "1234", 0);
    add_account("voider", "Only Voids", "staff");
    add_order({.id = "o1", .created_by = "b-2"});
    add_order({.id = "o2", .status = "cancelled", .created_by = "a-1", .trashed = true});
    add_payment({.id = "p1",
                 .order_id = "o1",
                 .recorded_by = "staff-1",
                 .voided_at = "2026-03-05T07:00:00+00:00"});
    // Every payment is marked voided by this account, which must still not be listed for voiding
    // alone.
    exec("UPDATE payments SET voided_by = 'voider'");
    auto options = counter_sales_staff_options(state_, session_);
    ASSERT_TRUE(options) << options.message();
    std::vector<std::string> ids;
    for (const auto& option : *options) ids.push_back(option.id + " " + option.full_name);
    // staff-1 is listed for recording a payment, a-1 for a trashed cancelled order and b-2 for an
    // order; the list follows full names in byte order, so an uppercase initial comes before the
    // same name in lowercase.
    EXPECT_EQ(ids, (std::vector<std::string>{"staff-1 Bina", "a-1 Ravi", "b-2 ravi"}));
    sign_in_staff();
    // A staff session is refused.
    EXPECT_EQ(counter_sales_staff_options(state_, session_).message(),
              "Administrator access is required to view the sales staff filter.");
}

}  // namespace
}  // namespace tavoline
