#pragma once
// Reads that a command makes before its write run on the writer connection, borrowed for the
// read alone: what it reads is what its write will find. A command that only reads, and needs
// no more than the last committed state, reads on a read-only connection instead, so that it
// neither waits for a write in progress nor holds one up.

#include "storage/connection_pool.h"
#include "storage/database_state.h"

namespace tavoline {

// The open error word for word while the database is unavailable; never call it while holding
// the writer connection.
Result<storage::PooledConnection> borrow_writer(const DatabaseState& state);
// The same for one of the read-only connections.
Result<storage::PooledConnection> borrow_reader(const DatabaseState& state);

}  // namespace tavoline
