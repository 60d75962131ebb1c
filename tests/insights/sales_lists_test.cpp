/*
 * Compares counter_sales_orders and counter_sales_transactions with plainly written SQL over the
 * same rows. SalesListsTest adds page helpers that fail the test on a refusal. It also adds
 * reference helpers that reuse sales_order_where and sales_payment_where, sort and page every row
 * themselves, and encode the result with encode_reply, so a page and its reference compare as JSON
 * text. add_history seeds the orders and payments most tests start from. Further tests pin the
 * order of refusals, the figures of each record, the day ranges kept_sales_days picks and the
 * window sales_transactions_window chooses for a page.
 */
#include <gtest/gtest.h>

#include <array>

#include "insights/sales_database.h"
#include "insights/sales_day_counts.h"
#include "insights/sales_orders.h"
#include "insights/sales_rows.h"
#include "insights/sales_transactions.h"
#include "wire/reply_encoder.h"
#include "wire/row_lists.h"

namespace tavoline {
namespace {

using testing::OrderRow;
using testing::PaymentRow;

// Only from and to are set, in the minute-precision form the validator accepts. The defaults span
// 1 to 10 March.
records::SalesFilter days(std::string from = "2026-03-01T00:00",
                          std::string to = "2026-03-10T00:00") {
    records::SalesFilter filter;
    filter.from = std::move(from);
    filter.to = std::move(to);
    return filter;
}

template <class T>
std::string json(const T& value) {
    // Only the reply text is kept, so a page from a list function and one from a reference
    // statement are equal exactly when they encode to the same JSON.
    return wire::encode_reply(value).text;
}

class SalesListsTest : public testing::SalesDatabase {
  protected:
    // Runs the orders list as the current session. A refusal is recorded as a test failure with
    // its message, and an empty page is returned so the test can go on.
    records::SalesPage<records::SalesOrderRecord> orders(const records::SalesFilter& filter,
                                                         std::uint32_t offset = 0,
                                                         std::uint32_t limit = 100) {
        auto page = counter_sales_orders(state_, session_, filter, offset, limit);
        EXPECT_TRUE(page) << page.message();
        return page ? *page : records::SalesPage<records::SalesOrderRecord>{};
    }
    // The movements counterpart of orders, with the same handling of a refusal.
    records::SalesPage<records::SalesTransactionRecord> movements(
        const records::SalesFilter& filter, std::uint32_t offset = 0, std::uint32_t limit = 100) {
        auto page = counter_sales_transactions(state_, session_, filter, offset, limit);
        EXPECT_TRUE(page) << page.message();
        return page ? *page : records::SalesPage<records::SalesTransactionRecord>{};
    }

    // The straightforward statement: every figure of every matching order, sorted afterwards,
    // and the cancellation times of every order of the file.
    std::string reference_orders(const records::SalesFilter& filter, std::uint32_t offset,
                                 std::uint32_t limit) {
        // Validation yields the values query_sales binds. Because the WHERE text comes from
        // sales_order_where, as in the real list, the comparison checks ordering, paging and the
        // per-order figures.
        auto valid = validate_sales_filter(filter);
        EXPECT_TRUE(valid);
        // Money becomes whole cents before summing, paid counts only payments with no void time,
        // and methods gathers the distinct methods of every payment, voided ones too. Sorting is
        // on whole seconds, then id descending, so a fraction of a second never decides the order.
        auto rows = query_sales(
            writer(),
            "SELECT o.id, o.order_number, o.received_at, o.updated_at, o.customer_name, "
            "o.customer_phone, o.status, o.created_by, (SELECT a.full_name FROM counter_accounts "
            "a WHERE a.id = o.created_by) AS staff_name, CAST(ROUND(o.subtotal * 100) AS "
            "INTEGER) AS g, CAST(ROUND(o.discount_amount * 100) AS INTEGER) AS d, "
            "CAST(ROUND(o.total_amount * 100) AS INTEGER) AS t, (SELECT COUNT(*) FROM "
            "order_pieces op WHERE op.order_id = o.id) AS pc, COALESCE((SELECT "
            "SUM(CAST(ROUND(lp.amount * 100) AS INTEGER)) FROM payments lp WHERE lp.order_id = "
            "o.id AND lp.voided_at IS NULL), 0) AS paid, (SELECT group_concat(DISTINCT "
            "ap.method) FROM payments ap WHERE ap.order_id = o.id) AS methods FROM orders o "
            "WHERE " +
                sales_order_where(*valid) +
                " ORDER BY CAST(strftime('%s', o.received_at) AS INTEGER) DESC, o.id DESC LIMIT " +
                std::to_string(limit) + " OFFSET " + std::to_string(offset),
            *valid);
        // The latest cancellation audit time of each order is read in a separate statement and
        // handed to the row decoder alongside each order row.
        auto times = writer().query(
            "SELECT entity_id, MAX(created_at) AS at FROM counter_audit WHERE action = "
            "'order_cancelled' AND entity_type = 'order' GROUP BY entity_id");
        auto map = wire::collect_keyed_rows(*times, records::decode_audit_time_row);
        auto items = wire::collect_rows(
            *rows, [&](const storage::Row& row) { return decode_sales_order_row(row, *map); });
        // The writer is released only after both result sets have been decoded.
        release_writer();
        return json(*items);
    }

    // The straightforward counts of the orders and of the movements of a filter.
    std::int64_t count_of(const ValidSalesFilter& valid, const std::string& sql) {
        // The statement must give one row with an integer column n. A failed query yields -1,
        // which no real total equals.
        auto rows = query_sales(writer(), sql, valid);
        std::int64_t n = rows ? *rows->front().integer("n") : -1;
        release_writer();
        return n;
    }
    std::int64_t reference_order_total(const ValidSalesFilter& valid) {
        // Counts every order matching the filter, with no paging.
        return count_of(valid,
                        "SELECT COUNT(*) AS n FROM orders o WHERE " + sales_order_where(valid));
    }
    std::int64_t reference_movement_total(const ValidSalesFilter& valid) {
        // A movement is a payment matched on its recorded time or a refund matched on its void
        // time. A payment taken and voided inside the range therefore counts twice.
        return count_of(valid,
                        "SELECT (SELECT COUNT(*) FROM payments p JOIN orders o ON o.id = "
                        "p.order_id WHERE " +
                            sales_payment_where(valid, "p.recorded_at") +
                            ") + (SELECT COUNT(*) FROM payments p JOIN orders o ON o.id = "
                            "p.order_id WHERE " +
                            sales_payment_where(valid, "p.voided_at") + ") AS n");
    }

    // Every movement of the filter built in full, both halves sorted together afterwards.
    std::string reference_movements(const records::SalesFilter& filter, std::uint32_t offset,
                                    std::uint32_t limit) {
        auto valid = validate_sales_filter(filter);
        // Builds one half of the movement list: the payment and order columns, a fixed kind label,
        // and the chosen time column as at. That time is given both as text and as whole seconds
        // for sorting.
        auto half = [&](std::string kind, std::string at) {
            return "SELECT p.id AS id, '" + kind + "' AS kind, " + at +
                   " AS at, CAST(strftime('%s', " + at +
                   ") AS INTEGER) AS at_s, CAST(ROUND(p.amount * 100) AS INTEGER) AS amount, "
                   "p.method "
                   "AS method, p.reference_number AS reference, p.order_id AS order_id, "
                   "o.order_number AS order_number, o.customer_name AS customer_name, "
                   "o.customer_phone AS customer_phone, o.status AS order_status, p.recorded_by "
                   "AS staff_id, p.voided_by AS voided_by, p.void_reason AS void_reason FROM "
                   "payments p JOIN orders o ON o.id = p.order_id WHERE " +
                   sales_payment_where(*valid, at);
        };
        // Names are looked up after the union, so an id with no account gives a null name. Sorting
        // on whole seconds, id and kind, all descending, puts a refund before its own payment in
        // the same second, since "refund" sorts after "payment".
        auto rows = query_sales(
            writer(),
            "SELECT t.*, (SELECT full_name FROM counter_accounts WHERE id = t.staff_id) AS "
            "staff_name, (SELECT full_name FROM counter_accounts WHERE id = t.voided_by) AS "
            "voided_by_name FROM (" +
                half("payment", "p.recorded_at") + " UNION ALL " + half("refund", "p.voided_at") +
                ") t ORDER BY t.at_s DESC, t.id DESC, t.kind DESC LIMIT " + std::to_string(limit) +
                " OFFSET " + std::to_string(offset),
            *valid);
        auto items = wire::collect_rows(*rows, records::decode_sales_transaction_row);
        release_writer();
        return json(*items);
    }

    // Orders and payments that exercise every ordering and filter rule of the two lists.
    void add_history() {
        // Accounts removed since (by an older version) leave ids without a name.
        exec("PRAGMA foreign_keys = OFF");
        // gone-1 exists only while p5 is written. Deleting it at the end, with foreign keys off,
        // leaves p5 recorded by an id without an account.
        add_account("gone-1", "Gone", "staff");
        // a and b are received in the same whole second and differ only in the fraction. a totals
        // 500 and b 300.
        add_order({.id = "a", .received_at = "2026-03-05T06:00:00.100+00:00", .total = 500});
        add_order({.id = "b", .received_at = "2026-03-05T06:00:00.900+00:00", .total = 300});
        // c and d are both cancelled: c gets two audit rows and d none, so d's cancellation time
        // comes from its update time.
        add_order({.id = "c",
                   .received_at = "2026-03-04T10:00:00Z",
                   .total = 200,
                   .status = "cancelled",
                   .updated_at = "2026-03-04T12:00:00Z"});
        add_order({.id = "d",
                   .received_at = "2026-03-06T10:00:00Z",
                   .total = 100,
                   .status = "cancelled",
                   .updated_at = "2026-03-06T12:00:00Z"});
        // e is created by an id with no account, f is trashed, and g lies before the default range
        // with a discount of 10.
        add_order({.id = "e", .received_at = "2026-03-07T10:00:00Z", .created_by = "nobody"});
        add_order({.id = "f", .received_at = "2026-03-08T10:00:00Z", .trashed = true});
        add_order({.id = "g", .received_at = "2026-02-20T10:00:00Z", .discount = 10});
        add_cancellation("c", "2026-03-04T11:00:00Z");
        add_cancellation("c", "2026-03-04T11:30:00Z");
        // Two pieces give a a piece count of 2.
        add_piece("a");
        add_piece("a");
        // p1 is a's only live payment because p2 is voided. So a has 200 paid of 500, a balance of
        // 300 or 30000 cents.
        add_payment({.id = "p1",
                     .order_id = "a",
                     .amount = 200,
                     .method = "upi",
                     .recorded_at = "2026-03-05T07:00:00Z"});
        // p2 is voided half a second after it is taken, inside the same whole second.
        add_payment({.id = "p2",
                     .order_id = "a",
                     .amount = 100,
                     .method = "cash",
                     .recorded_at = "2026-03-05T07:00:00Z",
                     .voided_at = "2026-03-05T07:00:00.500Z"});
        // p3 pays 400 on b, which totals 300, so b is overpaid.
        add_payment({.id = "p3",
                     .order_id = "b",
                     .amount = 400,
                     .method = "card",
                     .recorded_at = "2026-03-05T08:00:00Z",
                     .recorded_by = "staff-1",
                     .kind = "settlement"});
        add_payment(
            {.id = "p4", .order_id = "c", .amount = 50, .recorded_at = "2026-03-04T10:00:00Z"});
        // p5 is taken on 20 February, before the default range, and voided on 6 March, inside it.
        add_payment({.id = "p5",
                     .order_id = "g",
                     .amount = 80,
                     .method = "upi",
                     .recorded_at = "2026-02-20T10:00:00Z",
                     .recorded_by = "gone-1",
                     .voided_at = "2026-03-06T09:00:00Z"});
        // p6 belongs to the trashed order f.
        add_payment(
            {.id = "p6", .order_id = "f", .amount = 70, .recorded_at = "2026-03-08T10:00:00Z"});
        exec("DELETE FROM counter_accounts WHERE id = 'gone-1'");
        exec("PRAGMA foreign_keys = ON");
    }
};

// Each case runs both lists. The access check comes first, then the page bounds, then the filter.
// Only the access message differs between the two lists.
TEST_F(SalesListsTest, RefusalsComeInTheirOrder) {
    struct Case {
        const char* name;
        bool staff;
        std::uint32_t offset, limit;
        records::SalesFilter filter;
        const char* message;
    };
    // The limit must be 1 to 100 and the offset at most 100000.
    const std::string paging = "Choose a page of 1 to 100 rows starting at most 100000 rows in.";
    const Case cases[] = {
        {"a staff account with a bad page", true, 0, 0, days(),
         "Administrator access is required to view sales orders."},
        {"limit 0", false, 0, 0, days(), paging.c_str()},
        {"limit 101", false, 0, 101, days(), paging.c_str()},
        {"offset 100001", false, 100001, 1, days(), paging.c_str()},
        {"a bad page and a bad filter", false, 100001, 1, days("x"), paging.c_str()},
        {"a bad filter", false, 0, 1, days("x"),
         "From must be a shop-time date and time like 2026-03-05T09:30."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.staff ? sign_in_staff() : sign_in_admin();
        auto page = counter_sales_orders(state_, session_, c.filter, c.offset, c.limit);
        ASSERT_FALSE(page);
        EXPECT_EQ(page.message(), c.message);
        auto moves = counter_sales_transactions(state_, session_, c.filter, c.offset, c.limit);
        ASSERT_FALSE(moves);
        std::string expected = c.message;
        if (c.staff) expected = "Administrator access is required to view sales transactions.";
        EXPECT_EQ(moves.message(), expected);
    }
    // The largest allowed offset with the largest limit is accepted, so both bounds are inclusive.
    sign_in_admin();
    EXPECT_TRUE(counter_sales_orders(state_, session_, days(), 100000, 100));
}

TEST_F(SalesListsTest, OrdersCarryTheirMoneyMethodsStaffAndCancellation) {
    add_history();
    // In the default range a, b and e qualify. Newest first that is e on 7 March, then b, then a.
    auto page = orders(days());
    // Cancelled orders are left out unless asked for; the trashed one never shows.
    EXPECT_EQ(page.total, 3);
    ASSERT_EQ(page.items.size(), 3u);
    // Received in the same second: the larger id first, whatever the fraction says.
    EXPECT_EQ(page.items[1].id, "b");
    EXPECT_EQ(page.items[2].id, "a");
    const auto& a = page.items[2];
    EXPECT_EQ(a.piece_count, 2);
    // Paid counts p1 only, while methods still includes cash from the voided p2.
    EXPECT_EQ(a.paid_minor, 20000);
    EXPECT_EQ(a.balance_minor, 30000);
    EXPECT_EQ(a.methods, (std::vector<std::string>{"cash", "upi"}));
    EXPECT_EQ(*a.staff_name, "Asha");
    // Overpaid shows no balance; a creator without an account keeps the id without a name.
    EXPECT_EQ(page.items[1].balance_minor, 0);
    EXPECT_EQ(*page.items[0].staff_id, "nobody");
    EXPECT_FALSE(page.items[0].staff_name);

    auto with_cancelled = days();
    with_cancelled.include_cancelled = true;
    auto all = orders(with_cancelled);
    // Including cancelled orders adds c and d to a, b and e.
    EXPECT_EQ(all.total, 5);
    // Returns a default record when the id is not on the page.
    auto find = [&](const std::string& id) {
        for (const auto& o : all.items) {
            if (o.id == id) return o;
        }
        return records::SalesOrderRecord{};
    };
    EXPECT_EQ(*find("c").cancelled_at, "2026-03-04T11:30:00Z");  // the latest audit row
    EXPECT_EQ(*find("d").cancelled_at, "2026-03-06T12:00:00Z");  // none: its update
    // c shows no balance although only 50 of its 200 was paid.
    EXPECT_EQ(find("c").balance_minor, 0);
    EXPECT_FALSE(find("a").cancelled_at);

    // Past the last order: no rows, the full count.
    auto beyond = orders(with_cancelled, 10, 5);
    EXPECT_TRUE(beyond.items.empty());
    EXPECT_EQ(beyond.total, 5);
}

TEST_F(SalesListsTest, MovementsArePaymentsWhenTakenAndRefundsWhenVoided) {
    add_history();
    // With the default filter the movements are p1, p2 and its refund, p3, p4 and p5's refund. p4
    // shows although its order c is cancelled, and cancelled orders are left out of the orders
    // list by default.
    auto page = movements(days());
    std::vector<std::string> seen;
    // Each movement becomes "id kind". p2 comes ahead of p1 within 07:00:00 because id descending
    // decides equal seconds.
    for (const auto& m : page.items) seen.push_back(m.id + " " + m.kind);
    // p2 was voided in the second it was taken: its refund comes first. p5 was taken before
    // the range and voided inside it: only its refund. p6 belongs to a trashed order.
    EXPECT_EQ(seen, (std::vector<std::string>{"p5 refund", "p3 payment", "p2 refund", "p2 payment",
                                              "p1 payment", "p4 payment"}));
    EXPECT_EQ(page.total, 6);
    // items[2] is p2's refund. Its time is the void time with the fraction kept, and its amount is
    // the payment's 100 as 10000 cents, not negated.
    const auto& refund = page.items[2];
    EXPECT_EQ(refund.at, "2026-03-05T07:00:00.500Z");
    EXPECT_EQ(refund.amount_minor, 10000);
    EXPECT_EQ(*refund.voided_by_name, "Asha");
    // p5 still carries gone-1 as its recorder, now without a name.
    EXPECT_EQ(page.items[0].staff_id, "gone-1");
    EXPECT_FALSE(page.items[0].staff_name);

    // The staff filter follows who took the payment, also for its refund.
    auto by_staff = days();
    by_staff.staff_id = "gone-1";
    // gone-1 took only p5, whose payment lies before the range, so only its refund counts.
    EXPECT_EQ(movements(by_staff).total, 1);
    // The method filter looks at each payment; the orders list at any payment of the order.
    auto upi = days();
    upi.payment_methods = {"upi"};
    // upi matches p1's payment and p5's refund.
    EXPECT_EQ(movements(upi).total, 2);
    // Of the orders in range only a has a upi payment. g has one too but lies outside the range.
    EXPECT_EQ(orders(upi).total, 1);
}

// Adds thirty generated orders and a few odd times to the history. For eight filters it then
// checks both totals against plain counts and both lists' pages against the reference statements.
TEST_F(SalesListsTest, PagesPickedFirstEqualTheStraightforwardStatements) {
    add_history();
    for (int i = 0; i < 30; ++i) {
        std::string id = "o" + std::to_string(i);
        // The day (2 to 7) comes from i % 6, the hour from i % 10 and the second from i % 3, so i
        // = 13 gives 2026-03-03T03:00:01Z. Every seventh order, i = 0, 7, 14, 21 and 28, is
        // cancelled.
        add_order({.id = id,
                   .received_at = "2026-03-0" + std::to_string(2 + i % 6) + "T0" +
                                  std::to_string(i % 10) + ":00:0" + std::to_string(i % 3) + "Z",
                   .total = 10.0 + i,
                   .status = i % 7 == 0 ? "cancelled" : "ready"});
        // Odd orders get one piece each.
        if (i % 2) add_piece(id);
        // q_i pays 5 + i, by upi when i is a multiple of 3, on day 2 to 6 at 09:00. Every fourth
        // payment is voided on 7 March.
        add_payment({.id = "q" + std::to_string(i),
                     .order_id = id,
                     .amount = 5.0 + i,
                     .method = i % 3 ? "cash" : "upi",
                     .recorded_at = "2026-03-0" + std::to_string(2 + i % 5) + "T09:00:00Z",
                     .voided_at = i % 4 ? "" : "2026-03-07T09:00:00Z"});
        // Of the cancelled orders only 7 and 21 get an audit row; 0, 14 and 28 have none.
        if (i % 7 == 0 && i % 2) add_cancellation(id, "2026-03-08T09:00:00Z");
    }
    // Times the indexes hold as no instant at all, times written with an offset that land in the
    // second of other rows, and a payment of the trashed order voided in the period.
    add_order({.id = "u1", .received_at = "not a time", .status = "ready"});
    // 11:30:00.100+05:30 is 06:00:00.100 UTC, the same second as a and b.
    add_order({.id = "u2", .received_at = "2026-03-05T11:30:00.100+05:30", .status = "collected"});
    add_payment({.id = "v1", .order_id = "u1", .recorded_at = "not a time"});
    // 12:30+05:30 is 07:00 UTC, the second of p1 and p2, while its void time is no instant.
    add_payment({.id = "v2",
                 .order_id = "u2",
                 .recorded_at = "2026-03-05T12:30:00+05:30",
                 .voided_at = "not a time"});
    // Taken at 04:00 UTC on 5 March, written as the evening before at -05:00. Voided at
    // 07:00:00.250 UTC, again in the second of p1 and p2.
    add_payment({.id = "v3",
                 .order_id = "u2",
                 .method = "upi",
                 .recorded_at = "2026-03-04T23:00:00-05:00",
                 .voided_at = "2026-03-05T12:30:00.250+05:30"});
    // v4 is taken and voided at the same instant on the trashed order f.
    add_payment({.id = "v4",
                 .order_id = "f",
                 .recorded_at = "2026-03-05T07:00:00Z",
                 .voided_at = "2026-03-05T07:00:00Z"});
    auto cancelled_too = days();
    cancelled_too.include_cancelled = true;
    auto searched = days();
    searched.search = "o1";
    auto by_staff = days();
    by_staff.staff_id = "admin-1";
    auto upi = days();
    upi.payment_methods = {"upi"};
    auto ready = days();
    ready.statuses = {"cancelled", "ready"};
    // This filter starts in February so that g, given a discount of 10, is in range.
    auto discounted = days("2026-02-01T00:00", "2026-03-10T00:00");
    discounted.discounted_only = true;
    records::SalesFilter filters[] = {
        days(), cancelled_too, searched,   by_staff,
        upi,    ready,         discounted, days("2026-03-05T00:00", "2026-03-06T00:00")};
    for (const auto& filter : filters) {
        auto valid = validate_sales_filter(filter);
        ASSERT_TRUE(valid);
        // The totals are the straightforward counts of the same rows.
        EXPECT_EQ(orders(filter).total, reference_order_total(*valid));
        EXPECT_EQ(movements(filter).total, reference_movement_total(*valid));
        // Pages from the newest end, across the middle, from the oldest end and past the last.
        for (std::uint32_t offset : {0u, 7u, 17u, 30u, 36u, 60u}) {
            SCOPED_TRACE(filter.from + " " + std::to_string(offset));
            // Pages of 9 are compared as JSON text.
            EXPECT_EQ(json(orders(filter, offset, 9).items), reference_orders(filter, offset, 9));
        }
        // Every page boundary, so that one falls between a refund and its payment of the same
        // second on either half.
        for (std::uint32_t offset = 0; offset <= 50; ++offset) {
            SCOPED_TRACE(filter.from + " " + std::to_string(offset));
            // Pages of 4 are compared at every offset up to 50.
            EXPECT_EQ(json(movements(filter, offset, 4).items),
                      reference_movements(filter, offset, 4));
        }
    }
}

// Rows on the edge days and inside, at the shop day's first and last second, in the same second,
// written with offsets that put their date text on the next or previous UTC day, cancelled,
// trashed and restored, moved to another time, and payments voided, moved and removed.
TEST_F(SalesListsTest, KeptDayCountsGiveTheStraightforwardTotalsAndPages) {
    // Adds 36 orders, two per listed time, each with one payment taken at its order's time.
    add_history();
    // Pairs such as 18:29:59Z and 18:30:00Z sit on either side of a shop day's start. Others carry
    // offsets or use the space-separated form.
    const char* times[] = {
        "2026-03-01T00:00:00Z", "2026-02-28T18:30:00Z",      "2026-02-28T18:29:59Z",
        "2026-03-01T18:29:59Z", "2026-03-01T18:30:00Z",      "2026-03-02T18:30:00.500Z",
        "2026-03-02T18:30:00Z", "2026-03-03T01:00:00+05:30", "2026-03-04T23:59:00-05:00",
        "2026-03-05 12:00:00",  "2026-03-06T18:29:59.999Z",  "2026-03-07T10:00:00Z",
        "2026-03-08T18:29:59Z", "2026-03-08T18:30:00Z",      "2026-03-09T05:00:00+05:30",
        "2026-03-09T18:29:59Z", "2026-03-09T18:30:00Z",      "2026-03-10T00:00:00+05:30",
    };
    int n = 0;
    for (const char* at : times) {
        for (int copy = 0; copy < 2; ++copy, ++n) {
            std::string id = "k" + std::to_string(n);
            // Orders whose n is a multiple of 5 are cancelled. Multiples of 11 (k0, k11, k22, k33)
            // are trashed.
            add_order({.id = id,
                       .received_at = at,
                       .status = n % 5 == 0 ? "cancelled" : "ready",
                       .trashed = n % 11 == 0});
            // Every third payment is voided at another listed time. For example, n = 3 picks
            // times[21 % 18] = times[3], 2026-03-01T18:29:59Z.
            add_payment({.id = "kp" + std::to_string(n),
                         .order_id = id,
                         .recorded_at = at,
                         .voided_at = n % 3 ? "" : times[(n * 7) % 18]});
        }
    }
    // Changes after the rows were written: a restore, a cancellation, a new received time, a
    // payment moved to another order and voided later, one removed, one order removed.
    exec("UPDATE orders SET trashed_at = NULL WHERE id = 'k11'");
    // k7 was ready when written and is cancelled only now. Both lists must still match the plain
    // statements after each of these updates.
    exec("UPDATE orders SET status = 'cancelled' WHERE id = 'k7'");
    exec("UPDATE orders SET received_at = '2026-03-03T09:00:00Z' WHERE id = 'k8'");
    // kp13 moves to k22, a trashed order, and gains a void time.
    exec(
        "UPDATE payments SET order_id = 'k22', voided_at = '2026-03-04T10:00:00Z' WHERE id = "
        "'kp13'");
    exec("DELETE FROM payments WHERE id = 'kp14'");
    exec("DELETE FROM orders WHERE id = 'k15'");

    auto cancelled_too = days();
    cancelled_too.include_cancelled = true;
    const records::SalesFilter filters[] = {
        days(),
        cancelled_too,
        days("2026-03-02T00:00", "2026-03-05T00:00"),
        days("2026-03-02T00:00", "2026-03-04T23:59"),
        days("2026-03-02T06:30", "2026-03-09T23:59"),
        days("2026-02-01T00:00", "2026-04-01T00:00"),
    };
    // Whether each filter's total comes from kept days.
    auto check = [&](const std::array<bool, 6>& kept_days_used) {
        for (std::size_t i = 0; i < std::size(filters); ++i) {
            const auto& filter = filters[i];
            SCOPED_TRACE(filter.from + " to " + filter.to);
            auto valid = validate_sales_filter(filter);
            ASSERT_TRUE(valid);
            auto kept = kept_sales_count(writer(), *valid, KeptSalesRows::orders, 0,
                                         sales_orders_count_sql);
            release_writer();
            ASSERT_TRUE(kept);
            EXPECT_EQ(kept->has_value(), kept_days_used[i]);
            const std::int64_t order_total = reference_order_total(*valid);
            EXPECT_EQ(orders(filter).total, order_total);
            EXPECT_EQ(movements(filter).total, reference_movement_total(*valid));
            // Every page boundary, past the last row too.
            for (std::uint32_t offset = 0; offset <= 2 * order_total + 3; offset += 2) {
                SCOPED_TRACE(offset);
                EXPECT_EQ(json(orders(filter, offset, 3).items),
                          reference_orders(filter, offset, 3));
                EXPECT_EQ(json(movements(filter, offset, 3).items),
                          reference_movements(filter, offset, 3));
            }
        }
    };
    // The fourth filter, ending at 23:59 on 4 March, keeps no days, like the second kept-day case
    // below, and so counts row by row.
    check({true, true, true, false, true, true});
    // A day number and a bare time of day read as instants: where one lies on a kept day, both
    // lists count row by row, with the same answers.
    add_order({.id = "odd1", .received_at = "2461107.5", .status = "ready"});
    add_order({.id = "odd2", .received_at = "10:00", .status = "ready"});
    // The first lies on 2026-03-08, which only three of the ranges keep.
    check({false, false, true, false, true, false});
}

TEST(KeptSalesDays, AreTheShopDaysInsideTheRangeWithADayToSpare) {
    struct Case {
        const char* from;
        const char* to;
        const char* first;  // the first and last kept day, or none
        const char* last;
    };
    // A day is spared at each end. 1 to 4 March keeps only the 2nd. Ending at 23:59 on the 3rd
    // keeps none. Starting a minute after midnight on the 1st keeps only the 3rd.
    const Case cases[] = {
        {"2026-03-01T00:00", "2026-03-04T00:00", "2026-03-02", "2026-03-02"},
        {"2026-03-01T00:00", "2026-03-03T23:59", nullptr, nullptr},
        {"2026-03-01T00:01", "2026-03-05T00:00", "2026-03-03", "2026-03-03"},
        {"2026-03-01T00:00", "2026-03-10T00:00", "2026-03-02", "2026-03-08"},
        {"2016-01-01T00:00", "2025-12-31T00:00", "2016-01-02", "2025-12-29"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to);
        records::SalesFilter filter;
        filter.from = c.from;
        filter.to = c.to;
        auto valid = validate_sales_filter(filter);
        ASSERT_TRUE(valid);
        // The result is a half-open range of shop days, so end - 1 is the last kept day.
        auto kept = kept_sales_days(*valid->range);
        ASSERT_EQ(kept.has_value(), c.first != nullptr);
        if (!kept) continue;
        EXPECT_EQ(day_text(kept->first), c.first);
        EXPECT_EQ(day_text(kept->end - 1), c.last);
    }
}

TEST(SalesTransactionsWindow, PagesInTheOlderHalfAreCountedFromTheOldest) {
    struct Case {
        std::int64_t total;
        std::uint32_t offset, limit;
        MovementWindow window;
    };
    // Each case gives total, offset, limit and the expected limit, offset and direction. Here the
    // page reads from the oldest end exactly when that offset is smaller. With 10 rows, offset 3
    // and limit 5, newest-first gives 3 and oldest-first 10 - 3 - 5 = 2, so {5, 2, true}; at
    // offset 2 it is 2 against 3, so it stays newest first. A page running past the end is cut
    // (offset 8 gives limit 2), and one starting at or past the end is empty.
    const Case cases[] = {
        {0, 0, 25, {0, 0, false}},      {10, 10, 5, {0, 0, false}},   {10, 12, 5, {0, 0, false}},
        {10, 0, 5, {5, 0, false}},      {10, 5, 5, {5, 0, true}},     {10, 4, 5, {5, 1, true}},
        {10, 3, 5, {5, 2, true}},       {10, 2, 5, {5, 2, false}},    {10, 8, 5, {2, 0, true}},
        {10, 0, 100, {10, 0, false}},   {100, 90, 25, {10, 0, true}}, {100, 40, 25, {25, 35, true}},
        {100, 37, 25, {25, 37, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.total) + " " + std::to_string(c.offset));
        auto w = sales_transactions_window(c.total, c.offset, c.limit);
        EXPECT_EQ(w.limit, c.window.limit);
        EXPECT_EQ(w.offset, c.window.offset);
        EXPECT_EQ(w.from_oldest, c.window.from_oldest);
    }
}

}  // namespace
}  // namespace tavoline
