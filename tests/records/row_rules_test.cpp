// The rules by which query rows become records, over values already read from the row.

#include <gtest/gtest.h>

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
    // 1.005 rupees lands on 100 paise rather than 101; as a double, 1.005 sits just below the
    // half-paise.
    EXPECT_EQ(paise_from_rupee_column(1.005), 100);
    EXPECT_EQ(unsigned_column(std::nullopt), 0u);
    // unsigned_column accepts exactly 0 through 4294967295 and turns a null into 0. Anything
    // outside that range gives no value, not a clamped one.
    EXPECT_EQ(unsigned_column(4294967295), 4294967295u);
    EXPECT_EQ(unsigned_column(-1), std::nullopt);
    EXPECT_EQ(unsigned_column(4294967296), std::nullopt);
    // Only the stored integer 1 counts as set; 2 and -1 are false, as is a null.
    for (std::int64_t not_one : {0, 2, -1}) EXPECT_FALSE(flag_column(not_one)) << not_one;
    EXPECT_FALSE(flag_column(std::nullopt));
    EXPECT_TRUE(flag_column(1));
    // Unlike unsigned_column, piece_count_or_zero turns an out-of-range count into 0 instead of
    // refusing it.
    EXPECT_EQ(piece_count_or_zero(-1), 0u);
    EXPECT_EQ(piece_count_or_zero(4294967296), 0u);
    EXPECT_EQ(piece_count_or_zero(7), 7u);
}

TEST(ColumnRules, RowObjectValues) {
    // The declared column type decides which of the two read values is used. Text-like types match
    // in any case and with a length suffix, and they take the text value.
    EXPECT_EQ(row_object_value("TEXT", "Shirt", std::nullopt), Json("Shirt"));
    EXPECT_EQ(row_object_value("varchar", "x", std::nullopt), Json("x"));
    EXPECT_EQ(row_object_value("NVARCHAR(40)", "x", std::nullopt), Json("x"));
    EXPECT_EQ(row_object_value("clob", "x", std::nullopt), Json("x"));
    EXPECT_EQ(row_object_value("TEXT", std::nullopt, std::nullopt), Json(nullptr));
    // A stored text that is not UTF-8 cannot be read as text.
    EXPECT_EQ(row_object_value("TEXT", std::string("\xff"), std::nullopt), Json(nullptr));
    // Any other type, including an empty one, takes the integer value and ignores the text, so a
    // text alone gives null.
    for (const char* type : {"INTEGER", "BOOLEAN", "REAL", "DATETIME", ""}) {
        EXPECT_EQ(row_object_value(type, std::nullopt, 1), Json(1)) << type;
        EXPECT_EQ(row_object_value(type, "1", std::nullopt), Json(nullptr)) << type;
    }
}

// The timestamps and the piece count are fixed, and only the total and the amount paid vary. The
// parsed seconds for the start and the promise are passed to waiting_order_from_row separately
// from these strings.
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
    // now is one second short of two days after since, so the whole days truncate to 1. The
    // promise, one day after since, has passed, so the order is overdue, and the balance is 50000
    // - 20000 = 30000.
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
    // With no parsed start time, the days waiting are 0, whatever now is.
    EXPECT_EQ(waiting_order_from_row(waiting(0, 0), now, std::nullopt, promise, false).days_waiting,
              0);

    // A promise equal to now is not passed, one second earlier is; none or unparseable is not.
    EXPECT_FALSE(waiting_order_from_row(waiting(0, 0), promise, since, promise, false).overdue);
    EXPECT_TRUE(waiting_order_from_row(waiting(0, 0), promise + 1, since, promise, false).overdue);
    EXPECT_FALSE(waiting_order_from_row(waiting(0, 0), now, since, std::nullopt, false).overdue);
    auto no_promise = waiting(0, 0);
    no_promise.expected_ready_at.reset();
    // With neither the promise text nor its parsed time, no promised_at is reported and the order
    // cannot be overdue.
    auto absent = waiting_order_from_row(no_promise, now, since, std::nullopt, false);
    EXPECT_FALSE(absent.promised_at);
    EXPECT_FALSE(absent.overdue);

    // 5 minus the smallest int64 would overflow, and the balance is expected to stop at the
    // largest int64 instead.
    const std::int64_t min = std::numeric_limits<std::int64_t>::min();
    EXPECT_EQ(waiting_order_from_row(waiting(5, min), now, since, promise, false).balance_minor,
              std::numeric_limits<std::int64_t>::max());
}

TEST(RowLists, FirstFailingRowEndsTheRead) {
    // decode fails only on negative rows. This lets the test see which row's failure collect_rows
    // reports.
    auto decode = [](int row) -> Result<int> {
        if (row < 0) return fail("Local counter database error: row " + std::to_string(row));
        return row * 10;
    };
    EXPECT_EQ(*collect_rows(std::vector<int>{1, 2, 3}, decode), (std::vector<int>{10, 20, 30}));
    EXPECT_TRUE(collect_rows(std::vector<int>{}, decode)->empty());
    // Rows -3 and -4 both fail, but the message names -3, so reading stops at the first failure
    // and drops the values already decoded.
    EXPECT_EQ(failure_of(collect_rows(std::vector<int>{1, 2, -3, -4}, decode)),
              "Local counter database error: row -3");
}

TEST(RowLists, KeyedMapKeepsTheLaterRow) {
    using Row = std::pair<std::string, std::string>;
    auto decode = [](const Row& row) -> Result<Row> { return row; };
    // Key "b" appears twice, so the map has 2 entries, and the later row's value replaces the
    // earlier one.
    auto names =
        collect_keyed_rows(std::vector<Row>{{"b", "Ravi"}, {"a", "Asha"}, {"b", "Ravi K"}}, decode);
    ASSERT_TRUE(names);
    EXPECT_EQ(names->size(), 2u);
    EXPECT_EQ(names->at("b"), "Ravi K");
    std::map<std::string, int> points{{"2026-01", 1}, {"2025-12", 2}, {"2026-01-01", 3}};
    // Values come out in the map's key order. As strings, "2025-12" < "2026-01" < "2026-01-01",
    // which gives 2, 1, 3.
    EXPECT_EQ(collect_map_values(points), (std::vector<int>{2, 1, 3}));
}

}  // namespace
}  // namespace tavoline::records
