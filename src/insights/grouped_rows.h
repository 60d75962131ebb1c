#pragma once
// Rows added up by group in the program. SQLite's GROUP BY sorts every row before it adds any up,
// and for the year of orders, lines or payments a report reads that sort took most of the
// statement's time, where the groups are a few dozen. Each group holds what COUNT(*) and SUM of
// the grouped statement would: the count of its rows and the sum of each later column.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "insights/sales_conditions.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

struct RowGroup {
    std::vector<std::optional<std::string>> key;  // the key columns' texts; NULL as none
    std::int64_t rows = 0;
    std::vector<std::int64_t> sums;  // one for each column after the key
};

// The rows of a statement built from the sales conditions, grouped by the texts of its first
// `key_columns` columns (compared byte by byte, NULL a key of its own, as GROUP BY does) with
// every later column added up as SUM adds integers: NULL left out, and a value of another storage
// class or a sum past the 64-bit range a failure, as reading SUM's result would be.
Result<std::vector<RowGroup>> group_sales_rows(storage::Connection& connection,
                                               std::string_view sql, const ValidSalesFilter& filter,
                                               std::size_t key_columns);

// As above, with the statement's parameters given, for a statement whose first `test_columns`
// columns are read by `admits` alone, which says whether the row counts; the keys follow them.
using RowTest = std::function<Result<bool>(const storage::RowCells&)>;
Result<std::vector<RowGroup>> group_admitted_rows(storage::Connection& connection,
                                                  std::string_view sql, storage::SqlParams params,
                                                  std::size_t test_columns, const RowTest& admits,
                                                  std::size_t key_columns);

}  // namespace tavoline
