/*
 * Checks how trash request rows and trashed order rows are decoded from storage rows built in
 * memory. Each case swaps one cell of a valid request row. It then compares the decoded reason and
 * total, or the word error for any failure that carries the local database error prefix. A row
 * without its last column also fails. collect_rows fails a whole list when any one of its rows
 * fails to decode.
 */
#include <gtest/gtest.h>

#include "orders/order_lists.h"
#include "wire/row_lists.h"

namespace tavoline::orders {
namespace {

// Builds a Row whose column list and values line up in the order of the pairs given. Each column
// gets an empty second field, and the values are moved in, so the argument is consumed.
storage::Row row_of(std::vector<std::pair<std::string, storage::SqlValue>> cells) {
    auto columns = std::make_shared<std::vector<storage::ResultColumn>>();
    std::vector<storage::SqlValue> values;
    for (auto& [name, value] : cells) {
        columns->push_back({name, ""});
        values.push_back(std::move(value));
    }
    return storage::Row(columns, std::move(values));
}

// A request row that decodes to reason "twice" and total 4000, giving the outcome text
// "twice/4000". requested_by comes last so that pop_back removes exactly that column.
std::vector<std::pair<std::string, storage::SqlValue>> request_cells() {
    return {{"id", std::string("o1")},
            {"order_number", std::string("202601050001")},
            {"customer_name", std::string("Ravi")},
            {"total_minor", std::int64_t{4000}},
            {"reason", std::string("twice")},
            {"requested_at", std::string("t")},
            {"requested_by", std::string("Bina")}};
}

TEST(TrashRows, ColumnsReadByTheirStorageClass) {
    struct Case {
        const char* name;
        std::string column;
        storage::SqlValue value;
        const char* outcome;
    };
    // NULL cells read as defaults: empty text, or 0 for the total. A value of the wrong storage
    // class fails the row: an integer where text belongs, a real total, bytes that are not UTF-8,
    // or a blob.
    const Case cases[] = {
        {"as stored", "reason", std::string("twice"), "twice/4000"},
        {"NULL text reads empty", "requested_by", std::monostate{}, "twice/4000"},
        {"NULL total reads 0", "total_minor", std::monostate{}, "twice/0"},
        {"a number where text belongs", "reason", std::int64_t{5}, "error"},
        {"a real total", "total_minor", 40.0, "error"},
        {"text that is not UTF-8", "customer_name", std::string("\xff"), "error"},
        {"a blob", "order_number", storage::SqlBlob{"x"}, "error"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cells = request_cells();
        for (auto& cell : cells) {
            if (cell.first == c.column) cell.second = c.value;
        }
        auto request = decode_trash_request_row(row_of(cells));
        // A failure without the database prefix is kept as its own message rather than folded into
        // "error", so an unexpected failure shows in the mismatch.
        const std::string outcome =
            request ? request->reason + "/" + std::to_string(request->total_minor)
                    : (request.message().rfind("Local counter database error: ", 0) == 0
                           ? "error"
                           : request.message());
        EXPECT_EQ(outcome, c.outcome);
    }
    // Dropping the requested_by column must fail the decode, not default it as a NULL would.
    auto missing = request_cells();
    missing.pop_back();
    EXPECT_FALSE(decode_trash_request_row(row_of(missing)));
}

TEST(TrashRows, OneBadRowFailsTheWholeList) {
    auto bad = request_cells();
    // Index 3 is total_minor, here holding the text "4000" where an integer is expected.
    bad[3].second = std::string("4000");
    std::vector<storage::Row> rows{row_of(request_cells()), row_of(bad)};
    auto list = wire::collect_rows(rows, decode_trash_request_row);
    ASSERT_FALSE(list);
    EXPECT_EQ(list.message().rfind("Local counter database error: ", 0), 0u);

    // A trashed order row whose NULL reason decodes to an empty string. Index 4 is status, which
    // fails once it holds an integer.
    std::vector<std::pair<std::string, storage::SqlValue>> trashed = {
        {"id", std::string("o1")},           {"order_number", std::string("1")},
        {"customer_name", std::string("R")}, {"customer_phone", std::string("9")},
        {"status", std::string("ready")},    {"total_minor", std::int64_t{1}},
        {"received_at", std::string("r")},   {"trashed_at", std::string("t")},
        {"trashed_by", std::string("")},     {"reason", std::monostate{}}};
    auto order = decode_trashed_order_row(row_of(trashed));
    ASSERT_TRUE(order);
    EXPECT_EQ(order->reason, "");
    trashed[4].second = std::int64_t{1};
    EXPECT_FALSE(decode_trashed_order_row(row_of(trashed)));
}

}  // namespace
}  // namespace tavoline::orders
