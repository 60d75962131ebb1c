// The rules by which an order's rows become its amounts, its discount and its lists.

#include <gtest/gtest.h>

#include <limits>

#include "orders/order_detail.h"
#include "orders/order_lists.h"
#include "testing/json_helpers.h"

namespace tavoline::orders {
namespace {

using wire::testing::failure_of;

// Builds a cash settlement payment with fixed ids and no reference; only the amount and the voided
// flag vary.
OrderPayment payment(std::int64_t amount, bool voided) {
    return {"p", "t", "cash", amount, std::nullopt, "settlement", voided};
}

TEST(OrderAmounts, PaidBalanceAndRefundDue) {
    // With no payments, nothing is paid and the balance is the whole total.
    auto none = order_amounts(50000, "received", {});
    ASSERT_TRUE(none);
    EXPECT_EQ(none->paid_minor, 0);
    EXPECT_EQ(none->balance_minor, 50000);

    // The voided 999 is left out of paid. Paying 60000 against 50000 gives a balance of -10000,
    // yet the refund due stays 0 on an order that is not cancelled.
    auto overpaid = order_amounts(50000, "ready", {payment(60000, false), payment(999, true)});
    ASSERT_TRUE(overpaid);
    EXPECT_EQ(overpaid->paid_minor, 60000);
    EXPECT_EQ(overpaid->balance_minor, -10000);
    EXPECT_EQ(overpaid->refund_due_minor, 0);

    // Cancelling voids the payments: the voided ones are what is owed back.
    auto cancelled = order_amounts(50000, "cancelled", {payment(10000, true), payment(5000, true)});
    // On a cancelled order the voided amounts are summed as refund due, 10000 + 5000 = 15000,
    // while paid stays 0 and the balance stays 50000.
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(cancelled->paid_minor, 0);
    EXPECT_EQ(cancelled->balance_minor, 50000);
    EXPECT_EQ(cancelled->refund_due_minor, 15000);
    auto cancelled_unpaid = order_amounts(50000, "cancelled", {});
    ASSERT_TRUE(cancelled_unpaid);
    EXPECT_EQ(cancelled_unpaid->refund_due_minor, 0);

    // Summing max and 1 would overflow 64 bits, so a range error is expected instead of a wrapped
    // total.
    const std::int64_t max = std::numeric_limits<std::int64_t>::max();
    EXPECT_EQ(failure_of(order_amounts(0, "ready", {payment(max, false), payment(1, false)})),
              "Local counter database error: the order's amounts are out of range");
}

TEST(ManualDiscount, FromTheLatestAuditDetails) {
    // An integer manualDiscountMinor is read even beside other keys, and a negative one is kept as
    // it is.
    EXPECT_EQ(manual_discount_from_audit_details(R"({"manualDiscountMinor":2500,"x":1})"), 2500);
    EXPECT_EQ(manual_discount_from_audit_details(R"({"manualDiscountMinor":-5})"), -5);
    // Every other shape gives 0: no details, text that is not JSON, an array, no key, a fraction,
    // a string, or an integer one past the 64-bit maximum.
    for (std::optional<std::string_view> details :
         {std::optional<std::string_view>(), std::optional<std::string_view>("not json"),
          std::optional<std::string_view>("[1]"), std::optional<std::string_view>("{}"),
          std::optional<std::string_view>(R"({"manualDiscountMinor":25.5})"),
          std::optional<std::string_view>(R"({"manualDiscountMinor":"25"})"),
          std::optional<std::string_view>(R"({"manualDiscountMinor":9223372036854775808})")}) {
        EXPECT_EQ(manual_discount_from_audit_details(details), 0) << details.value_or("<none>");
    }
}

// Totals are given as doubles in major units. pieces 3, overdue 1 and handed_over 1 are all in
// range.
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
    // 250.5 becomes 25050 and 100.0 becomes 10000, leaving a balance of 25050 - 10000 = 15050. The
    // row supplies no match reason, promise time or item text.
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

    // Overpayment gives a negative balance: 10000 - 15000 = -5000.
    EXPECT_EQ(order_summary_from_customer_order(customer_order(100, 150))->balance_minor, -5000);

    // A negative piece count is clamped to 0, but a negative handed_over fails the summary with a
    // range error naming the column.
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
    // Short ids are listed for pieces whose id is absent from the given set, in piece order
    // whatever the order of the set.
    EXPECT_EQ(collect_missing_piece_ids(pieces, {"A"}), (std::vector<std::string>{"T2", "T3"}));
    EXPECT_EQ(collect_missing_piece_ids(pieces, {}), (std::vector<std::string>{"T1", "T2", "T3"}));
    EXPECT_TRUE(collect_missing_piece_ids(pieces, {"C", "A", "B"}).empty());
    // Ids, not short ids, are looked up.
    EXPECT_EQ(collect_missing_piece_ids(pieces, {"T1"}).size(), 3u);
}

}  // namespace
}  // namespace tavoline::orders
