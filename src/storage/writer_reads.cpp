/*
 * Leases connections from the writer or reader pool of an available database and opens read
 * transactions on reader leases; each failure message from the pool or the database passes through
 * db_error_text.
 */
#include "storage/writer_reads.h"

#include "storage/database_error.h"

namespace tavoline {

namespace {

Result<storage::PooledConnection> borrow_from(
    const DatabaseState& state, std::shared_ptr<storage::ConnectionPool> DatabasePools::*pool) {
    auto pools = require_database(state);
    if (!pools) return std::move(pools).failure();
    // The pointer to member picks which pool is asked, so both borrowers share one path.
    auto lease = ((*pools).*pool)->acquire();
    if (!lease) return fail(db_error_text(lease.message()));
    return lease;
}

}  // namespace

Result<storage::PooledConnection> borrow_writer(const DatabaseState& state) {
    return borrow_from(state, &DatabasePools::writer);
}

Result<storage::PooledConnection> borrow_reader(const DatabaseState& state) {
    return borrow_from(state, &DatabasePools::reader);
}

Result<storage::Transaction> begin_reader_read(const DatabaseState& state) {
    auto lease = borrow_reader(state);
    if (!lease) return std::move(lease).failure();
    // Plain BEGIN defers the snapshot to the first statement run inside it.
    auto read = storage::Transaction::begin(std::move(*lease));
    if (!read) return fail(db_error_text(read.message()));
    return read;
}

}  // namespace tavoline
