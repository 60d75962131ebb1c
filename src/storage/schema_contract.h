#pragma once
// The checks that decide whether a database file has exactly the structure its schema version
// stands for: required tables and columns, required foreign keys, and the schema contract, which
// compares every schema object with a reference database built in memory from the migration steps.
// They only read, and each stops at its first finding with one message for the shop user.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/sqlite_connection.h"

namespace tavoline::storage {

struct RequiredColumns {
    std::string_view table;
    std::vector<std::string_view> columns;
};

struct ExpectedForeignKey {
    std::string_view child_table;
    std::string_view parent_table;
    std::string_view child_column;
    std::string_view on_delete;
};

// Key "type:name" (both lower-cased) to the normalised definition, in byte order of the keys.
using SchemaObjects = std::map<std::string, std::string>;

Status check_table_columns(Connection& connection, std::span<const RequiredColumns> tables);
Status check_table_foreign_keys(Connection& connection, std::span<const ExpectedForeignKey> keys);

// For a file of versions 2 to 11.
Status verify_schema_version(Connection& connection, std::int64_t version);
// For a first-generation file.
Status check_v1_tables(Connection& connection);

Result<SchemaObjects> read_schema_objects(Connection& connection);
// Builds in memory the database that the steps up to `version` make, the reference a file is held
// to, and hands `read` its connection; the database is gone when `read` returns.
Status build_reference_database(std::int64_t version,
                                const std::function<Status(Connection&)>& read);

// What `read` answers on that reference database.
template <class Read>
auto read_reference_database(std::int64_t version, Read read)
    -> decltype(read(std::declval<Connection&>())) {
    std::optional<decltype(read(std::declval<Connection&>()))> answer;
    if (auto built = build_reference_database(version,
                                              [&](Connection& connection) {
                                                  answer.emplace(read(connection));
                                                  return done();
                                              });
        !built) {
        return std::move(built).failure();
    }
    return std::move(*answer);
}
Status check_schema_contract(Connection& connection, std::int64_t version);

}  // namespace tavoline::storage
