#include "storage/writer_reads.h"

#include "storage/database_error.h"

namespace tavoline {

Result<storage::PooledConnection> borrow_writer(const DatabaseState& state) {
    auto pools = require_database(state);
    if (!pools) return std::move(pools).failure();
    auto lease = pools->writer->acquire();
    if (!lease) return fail(db_error_text(lease.message()));
    return lease;
}

}  // namespace tavoline
