#pragma once
// Reads that a command makes before its write run on the writer connection, borrowed for the
// read alone: the database is used through that one connection.

#include "storage/connection_pool.h"
#include "storage/database_state.h"

namespace tavoline {

// The open error word for word while the database is unavailable; never call it while holding
// the writer connection.
Result<storage::PooledConnection> borrow_writer(const DatabaseState& state);

}  // namespace tavoline
