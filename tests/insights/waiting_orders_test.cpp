// How a waiting order is worked out from its row: days waited, balance and overdue.

#include <gtest/gtest.h>

#include <limits>

#include "insights/sales_rows.h"

namespace tavoline::records {
namespace {

WaitingOrderRow waiting(std::int64_t total, std::int64_t paid) {
    WaitingOrderRow row;
    row.since_at = "2024-01-01T10:00:00Z";
    row.expected_ready_at = "2024-01-02T10:00:00Z";
    row.id = "o1";
    row.pc = 2;
    row.t = total;
    row.paid = paid;
    return row;
}

TEST(WaitingOrders, DaysBalanceAndOverdue) {
    const std::int64_t since = 1704103200;  // 2024-01-01T10:00:00Z
    const std::int64_t promise = since + 86400;
    const std::int64_t now = since + 172799;
    auto order = waiting_order_from_row(waiting(50000, 20000), now, since, promise, false);
    EXPECT_EQ(order.days_waiting, 1);
    EXPECT_EQ(order.balance_minor, 30000);
    EXPECT_TRUE(order.overdue);
    EXPECT_EQ(*order.promised_at, "2024-01-02T10:00:00Z");
    EXPECT_EQ(order.since_at, "2024-01-01T10:00:00Z");
    EXPECT_EQ(waiting_order_from_row(waiting(0, 0), now + 1, since, promise, false).days_waiting,
              2);

    // Ready orders are never overdue; overpaid ones show no balance.
    auto ready = waiting_order_from_row(waiting(50000, 60000), now, since, promise, true);
    EXPECT_FALSE(ready.overdue);
    EXPECT_EQ(ready.balance_minor, 0);

    // A start in the future or no time at all waits 0 days.
    EXPECT_EQ(waiting_order_from_row(waiting(0, 0), since - 5, since, promise, false).days_waiting,
              0);
    EXPECT_EQ(waiting_order_from_row(waiting(0, 0), now, std::nullopt, promise, false).days_waiting,
              0);

    // A promise equal to now is not passed, one second earlier is; none or unparseable is not.
    EXPECT_FALSE(waiting_order_from_row(waiting(0, 0), promise, since, promise, false).overdue);
    EXPECT_TRUE(waiting_order_from_row(waiting(0, 0), promise + 1, since, promise, false).overdue);
    EXPECT_FALSE(waiting_order_from_row(waiting(0, 0), now, since, std::nullopt, false).overdue);
    auto no_promise = waiting(0, 0);
    no_promise.expected_ready_at.reset();
    auto absent = waiting_order_from_row(no_promise, now, since, std::nullopt, false);
    EXPECT_FALSE(absent.promised_at);
    EXPECT_FALSE(absent.overdue);

    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(waiting_order_from_row(waiting(5, min), now, since, promise, false).balance_minor,
              std::numeric_limits<std::int64_t>::max());
}

}  // namespace
}  // namespace tavoline::records
