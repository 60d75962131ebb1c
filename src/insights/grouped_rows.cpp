#include "insights/grouped_rows.h"

#include <map>

#include "storage/database_error.h"
#include "support/utf8.h"

namespace tavoline {
namespace {

// A key column's value into the group's lookup text: its length before its bytes keeps two
// columns from running into each other.
Status append_key(const storage::Row& row, std::size_t column, std::string& lookup) {
    const auto& value = row.value(column);
    if (std::holds_alternative<std::monostate>(value)) {
        lookup.push_back('N');
        return done();
    }
    const auto* text = std::get_if<std::string>(&value);
    if (!text) return fail(row.text(row.columns()[column].name).message());
    lookup.push_back('T');
    lookup.append(std::to_string(text->size()));
    lookup.push_back(':');
    lookup.append(*text);
    return done();
}

Status add_value(const storage::Row& row, std::size_t column, std::int64_t& sum) {
    const auto& value = row.value(column);
    if (std::holds_alternative<std::monostate>(value)) return done();
    const auto* number = std::get_if<std::int64_t>(&value);
    if (!number) return fail(row.integer(row.columns()[column].name).message());
    if (__builtin_add_overflow(sum, *number, &sum)) return fail("integer overflow");
    return done();
}

}  // namespace

Result<std::vector<RowGroup>> group_sales_rows(storage::Connection& connection,
                                               std::string_view sql, const ValidSalesFilter& filter,
                                               std::size_t key_columns) {
    std::vector<RowGroup> groups;
    std::map<std::string, std::size_t, std::less<>> found;
    std::string lookup;
    auto walked = connection.for_each_row(
        sql, {filter.staff_id, filter.text_pattern, filter.phone_pattern},
        [&](const storage::Row& row) -> Status {
            const std::size_t columns = row.columns().size();
            lookup.clear();
            for (std::size_t i = 0; i < key_columns; ++i) {
                if (auto added = append_key(row, i, lookup); !added) return added;
            }
            auto at = found.find(lookup);
            if (at == found.end()) {
                RowGroup group;
                for (std::size_t i = 0; i < key_columns; ++i) {
                    if (std::holds_alternative<std::monostate>(row.value(i))) {
                        group.key.emplace_back();
                        continue;
                    }
                    auto text = row.text(row.columns()[i].name);
                    if (!text) return fail(text.message());
                    group.key.emplace_back(std::move(*text));
                }
                group.sums.assign(columns - key_columns, 0);
                at = found.emplace(lookup, groups.size()).first;
                groups.push_back(std::move(group));
            }
            auto& group = groups[at->second];
            ++group.rows;
            for (std::size_t i = key_columns; i < columns; ++i) {
                if (auto added = add_value(row, i, group.sums[i - key_columns]); !added) {
                    return added;
                }
            }
            return done();
        });
    // A failure of the statement or of a row reads as the shop's database error.
    if (!walked) return fail(db_error_text(walked.message()));
    return groups;
}

}  // namespace tavoline
