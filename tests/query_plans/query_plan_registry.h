#pragma once
// The statements whose query plans are checked against the latest schema. A statement that reads
// one order, piece, print job, payment, customer or audit entity must reach every table that grows
// with the shop's orders through an index: on a file of years of orders a scan of such a table
// takes seconds, where the indexed read takes a fraction of a millisecond.
//
// Each subsystem registers its statements in a file of its own in this folder,
// <subsystem>_statements.cpp, so that parallel work never edits the same file:
//
//     const QueryPlans intake_statements{{
//         {"lines of one order", kOrderLinesSql, {"order-1"}},
//     }};
//
// Register the statement text the code runs (its constant) rather than a copy when there is one.
//
// Lists follow one convention, page first: a list statement picks the ids of its page first
// (filter, order and LIMIT/OFFSET over the list's own table, through an index where the order
// allows) and computes the per-row figures -- items text, paid sums, piece counts -- only for the
// rows of that page, so that a page costs the same after five years as after one week. Its replies
// must stay identical to the straightforward statement's (a golden test compares the two on a
// fixture). A list statement registers the table it walks to pick its page in `walks`, and the
// index in the list's order that it walks in `through`; every other growing table it touches must
// still be reached through an index.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

namespace tavoline::testing {

// A sample value for one parameter: NULL, an integer, a real or a text.
using SampleValue = std::variant<std::monostate, std::int64_t, double, std::string>;

struct PlannedStatement {
    // What the statement reads, for the failure message.
    std::string name;
    std::string sql;
    // One value for every parameter, in parameter order.
    std::vector<SampleValue> samples;
    // For a list statement only: the growing tables it walks on purpose to pick its page.
    std::vector<std::string> walks = {};
    // The indexes those walks must go through, each kept in the list's own order, so that the
    // page stops at its last row; empty allows any walk of those tables.
    std::vector<std::string> through = {};
};

inline std::vector<PlannedStatement>& query_plan_registry() {
    static std::vector<PlannedStatement> statements;
    return statements;
}

// Adds statements to the registry when the test program starts.
struct QueryPlans {
    QueryPlans(std::initializer_list<PlannedStatement> statements) {
        for (const auto& statement : statements) query_plan_registry().push_back(statement);
    }
};

}  // namespace tavoline::testing
