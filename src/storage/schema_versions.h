#pragma once
// The numbered migration steps and what every part of the database code shares about schema
// versions.

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/sqlite_connection.h"

namespace tavoline::storage {

struct MigrationStep {
    // Several statements separated by semicolons, run as one script.
    std::string_view script;
    std::int64_t version;
    std::string_view name;
};

// Versions 1 to 27 in order. A shipped step never changes: every change of the schema or of the
// shipped data is a new step with the next version.
extern const std::array<MigrationStep, 27> MIGRATION_STEPS;

inline constexpr std::int64_t LATEST_SCHEMA_VERSION = 27;
// The last step that rebuilds a table. Below it the migration runs with foreign keys off, so that
// dropping the old table does not null the references of past orders.
inline constexpr std::int64_t LAST_TABLE_REBUILD_STEP = 9;

// Whether a table of exactly that name exists.
Result<bool> table_exists(Connection& connection, std::string_view name);

// The version the migration acts on: 0 for a file without user tables; for `user_version` below 2
// (negative ones too), 2 when the counter tables are there and 1 when not; otherwise
// `user_version` itself.
Result<std::int64_t> effective_schema_version(Connection& connection, std::int64_t user_version);

// "The local database uses unsupported schema version {}. This app supports versions up to {}; ..."
std::string unsupported_version_text(std::int64_t user_version);

}  // namespace tavoline::storage
