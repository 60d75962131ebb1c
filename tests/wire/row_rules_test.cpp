// The column rules and the row lists by which query rows become records.

#include <gtest/gtest.h>

#include "testing/json_helpers.h"
#include "wire/column_rules.h"
#include "wire/row_lists.h"

namespace tavoline::wire {
namespace {

using testing::failure_of;

// A null rupee column counts as 0 paise. 1.005 gives 100 and not 101, because the double nearest
// 1.005 lies just below it. unsigned_column maps null to 0 but out-of-range values to no value.
// Only 1 is a true flag. piece_count_or_zero turns anything outside u32 into 0.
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

// row_object_value takes the declared type, the text value and the integer value. Type names are
// matched without regard to case, and sizes are allowed. Text-like types give text, and the other
// types, including an empty one, give the integer. A text in a non-text column, or a text that is
// not UTF-8, gives null.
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

// collect_rows stops at the first failing row, so the message names -3 and never -4. An empty
// input gives an empty list.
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

// collect_keyed_rows lets a later row with an equal key replace an earlier one. collect_map_values
// returns values in the map's key order, which is string order: "2025-12" < "2026-01" <
// "2026-01-01" gives 2, 1, 3.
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
}  // namespace tavoline::wire
