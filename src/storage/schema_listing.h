#pragma once
// The whole schema of the latest version as one SQL text that a reader can open instead of
// replaying every migration step, and that a test holds to what the steps make. Each object is
// written as the database stores it, in a stable order (tables, indexes, views, triggers, each by
// name), so the text changes only when a step changes the schema.

#include <string>

#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::storage {

// Every table, index, view and trigger of the database on `connection`, but the tables SQLite
// keeps for itself and those a text index keeps for itself: run as a script on an empty database,
// the text builds the same schema.
Result<std::string> schema_listing(Connection& connection);

// The listing of a database built in memory by every migration step.
Result<std::string> latest_schema_listing();

}  // namespace tavoline::storage
