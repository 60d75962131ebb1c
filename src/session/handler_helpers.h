#pragma once
// The two steps every changing command takes inside its write, answering a failure in the shop
// user's wording of a database error.

#include <string_view>

#include "storage/sqlite_connection.h"
#include "storage/write_gate.h"
#include "support/result.h"

namespace tavoline {

// One statement on the write's connection (or on a connection borrowed for a read).
Status run_statement(storage::Connection& connection, std::string_view sql,
                     storage::SqlParams params = {});

// Commits the command's write: the change and its audit rows land together or not at all.
Status commit_write(CounterWriteTransaction& transaction);

}  // namespace tavoline
