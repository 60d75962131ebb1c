#pragma once
// Connections borrowed for reads outside a write. Commands that only read, the session checks,
// and the looks a command takes before a write that checks them again inside it, read on a
// read-only connection: the last committed state, without waiting for a write in progress or
// holding the next one up. A look before a write whose result the write uses unchecked reads on
// the writer connection, borrowed for that read alone, so that it waits out a write in progress
// and sees what it left.

#include "storage/connection_pool.h"
#include "storage/database_state.h"
#include "storage/transaction.h"

namespace tavoline {

// The open error word for word while the database is unavailable; never call it while holding
// the writer connection.
Result<storage::PooledConnection> borrow_writer(const DatabaseState& state);
// The same for one of the read-only connections.
Result<storage::PooledConnection> borrow_reader(const DatabaseState& state);
// A read transaction on one of the read-only connections, for reads of several statements that
// must agree with each other; it takes its snapshot at its first statement. Dropped, it is rolled
// back. Never call it while holding a read-only connection.
Result<storage::Transaction> begin_reader_read(const DatabaseState& state);

}  // namespace tavoline
