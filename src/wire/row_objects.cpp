/*
 * Builds one JSON object per query row, keyed by column name, with each cell handed to
 * row_object_value along with its column's declared type. Rows keep their order.
 */
#include "wire/row_objects.h"

#include "wire/column_rules.h"

namespace tavoline::wire {

Json row_to_json_object(const storage::Row& row) {
    Json object = Json::object();
    const auto& columns = row.columns();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const storage::SqlValue& value = row.value(i);
        std::optional<std::string> text;
        std::optional<std::int64_t> integer;
        // A cell holding neither a string nor a 64-bit integer reaches row_object_value with both
        // left empty.
        if (const auto* held = std::get_if<std::string>(&value)) text = *held;
        if (const auto* held = std::get_if<std::int64_t>(&value)) integer = *held;
        // Assigning by name means a later column of the same name overwrites the earlier one.
        object[columns[i].name] = row_object_value(columns[i].declared_type, text, integer);
    }
    return object;
}

std::vector<Json> collect_row_objects(const std::vector<storage::Row>& rows) {
    std::vector<Json> objects;
    objects.reserve(rows.size());
    for (const storage::Row& row : rows) objects.push_back(row_to_json_object(row));
    return objects;
}

}  // namespace tavoline::wire
