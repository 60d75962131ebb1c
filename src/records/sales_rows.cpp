/*
 * Builds a dashboard WaitingOrder from one waiting-order row. The text columns are moved across,
 * and days waiting, the balance owed and the overdue flag are worked out. Subtractions that would
 * overflow fall back to a value chosen by which operand is larger.
 */
#include "records/sales_rows.h"

#include <limits>

#include "support/money.h"

namespace tavoline::records {

WaitingOrder waiting_order_from_row(WaitingOrderRow row, std::int64_t now,
                                    std::optional<std::int64_t> since_seconds,
                                    std::optional<std::int64_t> promised_seconds, bool ready_list) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    // With no parsed start the order counts as starting now, so it shows 0 days.
    std::int64_t since = since_seconds.value_or(now);
    // Overdue needs a stored promise whose parsed time is strictly before now.
    bool promise_passed = row.expected_ready_at && promised_seconds && *promised_seconds < now;

    WaitingOrder order;
    order.id = std::move(row.id);
    order.order_number = std::move(row.order_number);
    order.customer_name = std::move(row.customer_name);
    order.customer_phone = std::move(row.customer_phone);
    order.status = std::move(row.status);
    order.piece_count = row.pc;
    order.promised_at = std::move(row.expected_ready_at);
    order.since_at = std::move(row.since_at);
    // Differences of far-apart values would overflow; their sign still decides the outcome.
    auto waited = checked_sub(now, since);
    // For example, 200000 seconds waited gives 2, because the integer division drops the part day.
    // On overflow the result is kMax/86400 when now is later, otherwise 0.
    std::int64_t days = waited ? *waited / 86400 : (now > since ? kMax / 86400 : 0);
    // A start time in the future gives a negative count, which shows as 0.
    order.days_waiting = days < 1 ? 0 : days;
    auto owed = checked_sub(row.t, row.paid);
    std::int64_t balance = owed ? *owed : (row.t > row.paid ? kMax : 0);
    order.balance_minor = balance < 1 ? 0 : balance;
    // Orders on the ready list are never flagged as overdue.
    order.overdue = promise_passed && !ready_list;
    return order;
}

}  // namespace tavoline::records
