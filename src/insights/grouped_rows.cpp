/*
 * Adds up a statement's rows by key in one pass over them. Each row's key columns are encoded into
 * a reused lookup string, which a hash map resolves to the group's index in the output vector. The
 * first row with a new key opens the group. Groups come out in the order their keys first appear,
 * and the later integer columns are summed with overflow checks.
 */
#include "insights/grouped_rows.h"

#include <cstring>
#include <functional>
#include <unordered_map>

#include "storage/database_error.h"
#include "support/utf8.h"

namespace tavoline {
namespace {

// Finds a group by its lookup text without making a string of it for every row.
struct LookupHash {
    using is_transparent = void;
    // With is_transparent and std::equal_to<>, find accepts a string_view of the reused buffer, so
    // probing the map makes no string.
    std::size_t operator()(std::string_view text) const {
        return std::hash<std::string_view>{}(text);
    }
};

// A key column's value onto the group's lookup text: its length before its bytes keeps two
// columns from running into each other.
void append_key(const std::optional<std::string_view>& text, std::string& lookup) {
    // NULL is a lone 'N' and text starts with 'T', so NULL and empty text differ: empty text is
    // 'T' followed by eight zero bytes.
    if (!text) {
        lookup.push_back('N');
        return;
    }
    // The length goes in as eight raw bytes. For example, the keys ("ab", "c") and ("a", "bc")
    // carry different lengths before their bytes, so their lookups differ.
    const auto size = static_cast<std::uint64_t>(text->size());
    char length[sizeof size];
    std::memcpy(length, &size, sizeof size);
    lookup.push_back('T');
    lookup.append(length, sizeof size);
    lookup.append(*text);
}

// The group a row's keys open, its texts read as a text column is read: valid UTF-8 or a failure.
Result<RowGroup> new_group(const storage::RowCells& row, std::size_t first_key,
                           std::size_t key_columns) {
    RowGroup group;
    for (std::size_t i = first_key; i < first_key + key_columns; ++i) {
        auto text = row.optional_text(i);
        if (!text) return std::move(text).failure();
        if (!*text) {
            group.key.emplace_back();
            continue;
        }
        // UTF-8 is checked only when a group opens; a later row of the same group has the same key
        // bytes, so it needs no check of its own.
        if (!is_valid_utf8(**text)) {
            return fail("column \"" + row.name(i) + "\" holds text that is not valid UTF-8");
        }
        group.key.emplace_back(std::string(**text));
    }
    // One sum for each column after the keys, each starting at 0.
    group.sums.assign(row.size() - first_key - key_columns, 0);
    return group;
}

Result<std::vector<RowGroup>> group_rows(storage::Connection& connection, std::string_view sql,
                                         storage::SqlParams params, std::size_t test_columns,
                                         const RowTest* admits, std::size_t key_columns) {
    std::vector<RowGroup> groups;
    std::unordered_map<std::string, std::size_t, LookupHash, std::equal_to<>> found;
    std::string lookup;
    const std::size_t first_sum = test_columns + key_columns;
    // A failure in admits stops the walk, while a false result skips the row so that it counts in
    // no group.
    auto walked = connection.for_each_row(sql, params, [&](const storage::RowCells& row) -> Status {
        if (admits) {
            auto counts = (*admits)(row);
            if (!counts) return std::move(counts).failure();
            if (!*counts) return done();
        }
        // Only the key columns build the lookup; the test columns come before them and the summed
        // columns after.
        lookup.clear();
        for (std::size_t i = test_columns; i < first_sum; ++i) {
            auto text = row.optional_text(i);
            if (!text) return std::move(text).failure();
            append_key(*text, lookup);
        }
        auto at = found.find(std::string_view(lookup));
        if (at == found.end()) {
            auto group = new_group(row, test_columns, key_columns);
            if (!group) return std::move(group).failure();
            // The map keeps the group's index rather than a reference, because push_back may move
            // the vector's elements.
            at = found.emplace(lookup, groups.size()).first;
            groups.push_back(std::move(*group));
        }
        auto& group = groups[at->second];
        ++group.rows;
        for (std::size_t i = first_sum; i < row.size(); ++i) {
            auto value = row.optional_integer(i);
            if (!value) return std::move(value).failure();
            // A NULL adds nothing, but the row has already counted in `rows`, as COUNT(*) and SUM
            // behave.
            if (!*value) continue;
            auto& sum = group.sums[i - first_sum];
            if (__builtin_add_overflow(sum, **value, &sum)) return fail("integer overflow");
        }
        return done();
    });
    // A failure of the statement or of a row reads as the shop's database error.
    if (!walked) return fail(db_error_text(walked.message()));
    return groups;
}

}  // namespace

Result<std::vector<RowGroup>> group_sales_rows(storage::Connection& connection,
                                               std::string_view sql, const ValidSalesFilter& filter,
                                               std::size_t key_columns) {
    // The parameters bind in order: staff, text pattern, phone pattern. There are no test columns
    // and no admits, so every row counts.
    return group_rows(connection, sql, {filter.staff_id, filter.text_pattern, filter.phone_pattern},
                      0, nullptr, key_columns);
}

Result<std::vector<RowGroup>> group_admitted_rows(storage::Connection& connection,
                                                  std::string_view sql, storage::SqlParams params,
                                                  std::size_t test_columns, const RowTest& admits,
                                                  std::size_t key_columns) {
    return group_rows(connection, sql, params, test_columns, &admits, key_columns);
}

}  // namespace tavoline
