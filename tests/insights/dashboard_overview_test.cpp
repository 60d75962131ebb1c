/*
 * Checks the administrator dashboard overview from counter_dashboard_overview against a seeded
 * sales database whose fixed clock reads 12:00Z, which is 17:30 shop time. Each test writes
 * orders, pieces, payments, status changes or stock rows through the SalesDatabase helpers and
 * then reads one overview. It then compares the overview's dates, queue counts, receivable,
 * waiting lists, recent orders and low-stock count with expected values. Where a test runs its own
 * statement on the writer connection, it releases that connection before reading the overview.
 */
#include <gtest/gtest.h>

#include "insights/dashboard_overview.h"
#include "insights/sales_database.h"

namespace tavoline {
namespace {

// Turns whole seconds since the epoch into the SystemTime that the fixed clock reports.
SystemTime at(std::int64_t epoch) {
    return SystemTime(std::chrono::seconds(epoch));
}

// 2026-03-05T12:00:00Z: 17:30 on shop day 2026-03-05.
constexpr std::int64_t kNow = 1772712000;

// Tests move clock_ with set() before calling overview(), so each call sees the chosen instant.
class DashboardTest : public testing::SalesDatabase {
  protected:
    FixedClock clock_{at(kNow)};

    // A refusal or error is recorded as a test failure with its message, and an empty record is
    // returned so that later expectations fail on values instead of crashing.
    records::DashboardOverview overview() {
        auto result = counter_dashboard_overview(state_, session_);
        EXPECT_TRUE(result) << result.message();
        return result ? *result : records::DashboardOverview{};
    }
};

TEST_F(DashboardTest, AnEmptyShopAndWhoMayLook) {
    auto empty = overview();
    // generated_at is the clock's instant in UTC with milliseconds, while the two date fields are
    // shop dates.
    EXPECT_EQ(empty.generated_at, "2026-03-05T12:00:00.000Z");
    EXPECT_EQ(empty.today_date, "2026-03-05");
    EXPECT_EQ(empty.month_start_date, "2026-03-01");
    EXPECT_EQ(empty.receivable.orders, 0);
    EXPECT_EQ(empty.ready_waiting.total, 0);
    EXPECT_TRUE(empty.recent_orders.empty());
    EXPECT_EQ(empty.low_stock_count, 0);

    // Shortly after shop midnight the day has turned; on the first of a month both ranges agree.
    clock_.set(at(1772996400));  // 2026-03-08T19:00:00Z
    // 19:00Z is 00:30 shop time on the next day, because shop time runs 5:30 ahead of UTC.
    EXPECT_EQ(overview().today_date, "2026-03-09");
    // 1772303400 is shop midnight opening 2026-03-01, so one minute later the day and the month
    // start are the same date.
    clock_.set(at(1772303400 + 60));  // 2026-03-01T00:01 shop time
    auto first = overview();
    EXPECT_EQ(first.today_date, "2026-03-01");
    EXPECT_EQ(first.month_start_date, "2026-03-01");

    // A staff session without administrator rights gets this refusal instead of an overview.
    sign_in_staff();
    auto refused = counter_dashboard_overview(state_, session_);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.message(), "Administrator access is required to view the dashboard.");
}

TEST_F(DashboardTest, QueueReceivableAndWaitingOrders) {
    // Ready since exactly two days (by its status change), one second short, and by its update.
    add_order({.id = "r1", .received_at = "2026-03-01T06:00:00Z", .total = 500, .status = "ready"});
    add_order({.id = "r2", .received_at = "2026-03-01T06:00:00Z", .status = "ready"});
    add_order({.id = "r3",
               .received_at = "2026-03-01T06:00:00Z",
               .status = "ready",
               .updated_at = "2026-03-02T06:00:00Z"});
    add_status_change("r1", "2026-03-01T07:00:00Z");
    add_status_change("r1", "2026-03-03T12:00:00Z");  // now - 172800
    add_status_change("r2", "2026-03-03T12:00:01Z");
    add_order({.id = "w1", .received_at = "2026-03-04T06:00:00Z", .status = "washing"});
    add_order({.id = "n1", .received_at = "2026-03-05T06:00:00Z"});
    // bare has no pieces and gone is trashed, so neither counts in the queue or the receivable.
    add_order({.id = "bare", .received_at = "2026-03-05T07:00:00Z", .status = "washing"});
    add_order({.id = "gone", .received_at = "2026-03-05T08:00:00Z", .trashed = true});
    for (const char* id : {"r1", "r2", "r3", "w1", "n1", "gone"}) add_piece(id);
    // w1's promise falls one second before now, which makes it overdue.
    exec("UPDATE orders SET expected_ready_at = '2026-03-05T11:59:59Z' WHERE id = 'w1'");
    // 500.00 with 200.00 paid and 300.00 voided still owes 300.00.
    add_payment({.id = "p1", .order_id = "r1", .amount = 200});
    add_payment({.id = "p2", .order_id = "r1", .amount = 300, .voided_at = "2026-03-05T07:00:00Z"});

    auto o = overview();
    EXPECT_EQ(o.queue.received, 1);
    EXPECT_EQ(o.queue.in_process, 1);  // the order without pieces is not counted
    EXPECT_EQ(o.queue.ready, 3);
    // Voided payments do not reduce a balance, so r1 owes 500 - 200 = 300, or 30000 minor. r2, r3,
    // w1 and n1 add 10000 minor each, so five orders owe 70000 minor in all.
    EXPECT_EQ(o.receivable.minor, 30000 + 4 * 10000);
    EXPECT_EQ(o.receivable.orders, 5);

    // Of the three ready orders, only r3 and r1 have waited two days. The longest wait comes
    // first: r3 with 3 days, then r1 with 2 days and its 30000 minor balance.
    ASSERT_EQ(o.ready_waiting.total, 2);
    EXPECT_EQ(o.ready_waiting.orders[0].id, "r3");
    EXPECT_EQ(o.ready_waiting.orders[0].days_waiting, 3);
    EXPECT_EQ(o.ready_waiting.orders[1].id, "r1");
    EXPECT_EQ(o.ready_waiting.orders[1].days_waiting, 2);
    EXPECT_EQ(o.ready_waiting.orders[1].balance_minor, 30000);

    // In the work: promised ones first (w1 is overdue), received ones listed too.
    ASSERT_EQ(o.in_process.total, 2);
    // w1 leads because it has a promised time; n1 has no promise and is not overdue.
    EXPECT_EQ(o.in_process.orders[0].id, "w1");
    EXPECT_TRUE(o.in_process.orders[0].overdue);
    EXPECT_EQ(o.in_process.orders[1].id, "n1");
    EXPECT_FALSE(o.in_process.orders[1].overdue);

    // Recent orders: newest first, the one without pieces included, the trashed one not.
    ASSERT_EQ(o.recent_orders.size(), 6u);
    // bare, received last at 07:00Z, is the newest order.
    EXPECT_EQ(o.recent_orders[0].id, "bare");
    // Today counts n1 and bare, the untrashed orders received on shop day 2026-03-05. The month
    // counts all six untrashed orders. With no order items, the service breakdown stays empty.
    EXPECT_EQ(o.today.totals.orders, 2);
    EXPECT_EQ(o.month_to_date.totals.orders, 6);
    EXPECT_TRUE(o.today.by_service.empty());
}

// Twenty-seven orders take the nine statuses in turn. They mix unpaid, part-paid and overpaid
// balances, so the receivable is compared with a direct statement over the same rows instead of a
// hand-worked figure.
TEST_F(DashboardTest, OpenStatusesListedEqualTheExcludedOnes) {
    const char* statuses[] = {"received", "washing", "drying",    "ironing",  "quality_check",
                              "packing",  "ready",   "collected", "cancelled"};
    for (int n = 0; n < 27; ++n) {
        std::string id = "o" + std::to_string(n);
        // Only n == 4, a quality_check order, is trashed, and n % 3 == 2 leaves orders 2, 5, 8 and
        // so on without pieces.
        add_order({.id = id, .total = 100, .status = statuses[n % 9], .trashed = n == 4});
        if (n % 3 != 2) add_piece(id);
        // Unpaid, part paid with a voided payment beside it, and overpaid.
        if (n % 3 == 1) {
            add_payment({.id = id + "-a", .order_id = id, .amount = 30});
            add_payment(
                {.id = id + "-v", .order_id = id, .amount = 70, .voided_at = "2026-03-05T07:00Z"});
        }
        // Orders 0, 9 and 18 are received orders paid 120 against a total of 100. Their balance is
        // negative, so the reference's bal > 0 leaves them out.
        if (n % 9 == 0) add_payment({.id = id + "-o", .order_id = id, .amount = 120});
    }
    auto excluded = writer().query(
        "SELECT COUNT(*) AS n, COALESCE(SUM(bal), 0) AS minor FROM (SELECT CAST(ROUND("
        "o.total_amount * 100) AS INTEGER) - COALESCE((SELECT SUM(CAST(ROUND(lp.amount * 100) AS "
        "INTEGER)) FROM payments lp WHERE lp.order_id = o.id AND lp.voided_at IS NULL), 0) AS bal "
        "FROM orders o WHERE o.trashed_at IS NULL AND o.status NOT IN ('cancelled', 'collected') "
        "AND EXISTS (SELECT 1 FROM order_pieces op WHERE op.order_id = o.id)) WHERE bal > 0");
    ASSERT_TRUE(excluded) << excluded.message();
    auto n = excluded->front().integer("n");
    auto minor = excluded->front().integer("minor");
    // The writer is released only after both figures are read, because overview() needs the
    // database next.
    release_writer();
    auto receivable = overview().receivable;
    // A count above zero keeps the comparison from passing on two empty answers.
    EXPECT_GT(*n, 0);
    EXPECT_EQ(receivable.orders, *n);
    EXPECT_EQ(receivable.minor, *minor);
}

// The recent orders follow the received times as stored, greatest text first, then the greatest
// id: within one second, and for one instant written with an offset, the text decides.
TEST_F(DashboardTest, RecentOrdersFollowTheStoredReceivedTextThenTheId) {
    add_order({.id = "a", .received_at = "2026-03-05T06:00:00.900Z"});
    add_order({.id = "b", .received_at = "2026-03-05T06:00:00.100Z"});
    // b and c share the same text, so the greater id, c, comes before b.
    add_order({.id = "c", .received_at = "2026-03-05T06:00:00.100Z"});
    // d is the instant 06:00:00Z written with an offset, yet its text, with 11:30 in it, sorts
    // above every other row's text.
    add_order({.id = "d", .received_at = "2026-03-05T11:30:00+05:30"});
    add_order({.id = "e", .received_at = "2026-03-05T05:59:59Z"});
    std::string ids;
    for (const auto& order : overview().recent_orders) ids += order.id + " ";
    EXPECT_EQ(ids, "d a c b e ");
}

TEST_F(DashboardTest, LowStockCountsItemsAtOrBelowTheirMinimum) {
    // i1 sits exactly at its minimum and counts, while i3 is above its minimum. i2, at zero with a
    // zero minimum, is not counted, which leaves 1.
    exec(
        "INSERT INTO inventory_items(id,name,unit,current_quantity,minimum_quantity,"
        "created_at,updated_at,origin_device_id) VALUES('i1','Soap','kg',2,2,'t','t','test'),"
        "('i2','Starch','kg',0,0,'t','t','test'),('i3','Bags','pcs',9,3,'t','t','test')");
    EXPECT_EQ(overview().low_stock_count, 1);
}

}  // namespace
}  // namespace tavoline
