// The rules by which query rows become records, over values already read from the row.

#include <gtest/gtest.h>

#include "orders/order_detail.h"
#include "orders/order_lists.h"
#include "records/column_rules.h"
#include "records/row_lists.h"
#include "records/sales_rows.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using testing::failure_of;

TEST(ColumnRules, NullsAndRanges) {
    EXPECT_EQ(text_or_empty(std::nullopt), "");
    EXPECT_EQ(paise_from_rupee_column(std::nullopt), 0);
    EXPECT_EQ(paise_from_rupee_column(1.005), 100);
    EXPECT_EQ(unsigned_column(std::nullopt), 0u);
    EXPECT_EQ(unsigned_column(4294967295), 4294967295u);
    EXPECT_EQ(unsigned_column(-1), std::nullopt);
    EXPECT_EQ(unsigned_column(4294967296), std::nullopt);
    for (std::int64_t not_one : {0, 2, -1}) EXPECT_FALSE(flag_column(not_one)) << not_one;
    EXPECT_FALSE(flag_column(std::nullopt));
    EXPECT_TRUE(flag_column(1));
    EXPECT_EQ(piece_count_or_zero(-1), 0u);
    EXPECT_EQ(piece_count_or_zero(4294967296), 0u);
    EXPECT_EQ(piece_count_or_zero(7), 7u);
}

TEST(ColumnRules, RowObjectValues) {
    EXPECT_EQ(row_object_value("TEXT", "Shirt", std::nullopt), Json("Shirt"));
    EXPECT_EQ(row_object_value("varchar", "x", std::nullopt), Json("x"));
    EXPECT_EQ(row_object_value("NVARCHAR(40)", "x", std::nullopt), Json("x"));
    EXPECT_EQ(row_object_value("clob", "x", std::nullopt), Json("x"));
    EXPECT_EQ(row_object_value("TEXT", std::nullopt, std::nullopt), Json(nullptr));
    // A stored text that is not UTF-8 cannot be read as text.
    EXPECT_EQ(row_object_value("TEXT", std::string("\xff"), std::nullopt), Json(nullptr));
    for (const char* type : {"INTEGER", "BOOLEAN", "REAL", "DATETIME", ""}) {
        EXPECT_EQ(row_object_value(type, std::nullopt, 1), Json(1)) << type;
        EXPECT_EQ(row_object_value(type, "1", std::nullopt), Json(nullptr)) << type;
    }
}

OrderPayment payment(std::int64_t amount, bool voided) {
    return {"p", "t", "cash", amount, std::nullopt, "settlement", voided};
}

TEST(OrderAmounts, PaidBalanceAndRefundDue) {
    auto none = order_amounts(50000, "received", {});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->paid_minor, 0);
    EXPECT_EQ(none->balance_minor, 50000);

    auto overpaid = order_amounts(50000, "ready", {payment(60000, false), payment(999, true)});
    ASSERT_TRUE(overpaid);
    EXPECT_EQ(overpaid->paid_minor, 60000);
    EXPECT_EQ(overpaid->balance_minor, -10000);
    EXPECT_EQ(overpaid->refund_due_minor, 0);

    // Cancelling voids the payments: the voided ones are what is owed back.
    auto cancelled = order_amounts(50000, "cancelled", {payment(10000, true), payment(5000, true)});
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->paid_minor, 0);
    EXPECT_EQ(cancelled->balance_minor, 50000);
    EXPECT_EQ(cancelled->refund_due_minor, 15000);
    auto cancelled_unpaid = order_amounts(50000, "cancelled", {});
    ASSERT_TRUE(cancelled_unpaid);
    EXPECT_EQ(cancelled_unpaid->refund_due_minor, 0);

    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(failure_of(order_amounts(0, "ready", {payment(max, false), payment(1, false)})),
              "Local counter database error: the order's amounts are out of range");
}

TEST(ManualDiscount, FromTheLatestAuditDetails) {
    EXPECT_EQ(manual_discount_from_audit_details(R"({"manualDiscountMinor":2500,"x":1})"), 2500);
    EXPECT_EQ(manual_discount_from_audit_details(R"({"manualDiscountMinor":-5})"), -5);
    for (std::optional<std::string_view> details :
         {std::optional<std::string_view>(), std::optional<std::string_view>("not json"),
          std::optional<std::string_view>("[1]"), std::optional<std::string_view>("{}"),
          std::optional<std::string_view>(R"({"manualDiscountMinor":25.5})"),
          std::optional<std::string_view>(R"({"manualDiscountMinor":"25"})"),
          std::optional<std::string_view>(R"({"manualDiscountMinor":9223372036854775808})")}) {
        EXPECT_EQ(manual_discount_from_audit_details(details), 0) << details.value_or("<none>");
    }
}

CustomerOrderRow customer_order(double total, double paid) {
    CustomerOrderRow row;
    row.total_amount = total;
    row.paid = paid;
    row.id = "o1";
    row.pieces = 3;
    row.overdue = 1;
    row.handed_over = 1;
    return row;
}

TEST(CustomerOrders, SummaryFromRow) {
    auto summary = order_summary_from_customer_order(customer_order(250.5, 100.0));
    ASSERT_TRUE(summary);
    EXPECT_EQ(summary->total_minor, 25050);
    EXPECT_EQ(summary->paid_minor, 10000);
    EXPECT_EQ(summary->balance_minor, 15050);
    EXPECT_EQ(summary->piece_count, 3u);
    EXPECT_TRUE(summary->overdue);
    EXPECT_FALSE(summary->match_reason);
    EXPECT_FALSE(summary->promised_at);
    EXPECT_EQ(summary->items_text, "");

    EXPECT_EQ(order_summary_from_customer_order(customer_order(100, 150))->balance_minor, -5000);

    auto odd = customer_order(1, 0);
    odd.pieces = -1;
    EXPECT_EQ(order_summary_from_customer_order(odd)->piece_count, 0u);
    odd.handed_over = -1;
    EXPECT_EQ(
        failure_of(order_summary_from_customer_order(odd)),
        "Local counter database error: column `handed_over` holds -1, outside 0 to 4294967295");
}

TEST(PieceChecklist, MissingShortIdsInPieceOrder) {
    std::vector<OrderPiece> pieces(3);
    const char* ids[] = {"A", "B", "C"};
    const char* short_ids[] = {"T1", "T2", "T3"};
    for (int i = 0; i < 3; ++i) {
        pieces[i].id = ids[i];
        pieces[i].short_id = short_ids[i];
    }
    EXPECT_EQ(collect_missing_piece_ids(pieces, {"A"}), (std::vector<std::string>{"T2", "T3"}));
    EXPECT_EQ(collect_missing_piece_ids(pieces, {}), (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_TRUE(collect_missing_piece_ids(pieces, {"C", "A", "B"}).empty());
    // Ids, not short ids, are looked up.
    EXPECT_EQ(collect_missing_piece_ids(pieces, {"T1"}).size(), 3u);
}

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

TEST(RowLists, FirstFailingRowEndsTheRead) {
    auto decode = [](int row) -> Result<int> {
        if (row < 0) return fail("Local counter database error: row " + std::to_string(row));
        return row * 10;
    };
    EXPECT_EQ(*collect_rows(std::vector<int>{1, 2, 3}, decode), (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(collect_rows(std::vector<int>{}, decode)->empty());
    EXPECT_EQ(failure_of(collect_rows(std::vector<int>{1, 2, -3, -4}, decode)),
              "Local counter database error: row -3");
}

TEST(RowLists, KeyedMapKeepsTheLaterRow) {
    using Row = std::pair<std::string, std::string>;
    auto decode = [](const Row& row) -> Result<Row> { return row; };
    auto names =
        collect_keyed_rows(std::vector<Row>{{"b", "Ravi"}, {"a", "Asha"}, {"b", "Ravi K"}}, decode);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 2u);
    EXPECT_EQ(names->at("b"), "Ravi K");
    std::map<std::string, int> points{{"2026-01", 1}, {"2025-12", 2}, {"2026-01-01", 3}};
    EXPECT_EQ(collect_map_values(points), (std::vector<int>{2, 1, 3}));
}

}  // namespace
}  // namespace tavoline::records
