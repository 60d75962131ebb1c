#include "storage/write_gate.h"

namespace tavoline {

Result<CounterWriteTransaction> begin_counter_write(const DatabaseState& state) {
    auto pools = require_database(state);
    if (!pools) return std::move(pools).failure();
    auto lease = pools->writer->acquire();
    if (!lease) return fail("Could not begin counter write transaction: " + lease.message());
    // The file's write lock is taken at the start. The log's emptying takes that lock too; begun
    // without it, a write that read first could find the log emptied under its snapshot and have
    // its first change refused as "database is locked".
    auto transaction = storage::Transaction::begin(std::move(*lease), "BEGIN IMMEDIATE");
    if (!transaction) {
        return fail("Could not begin counter write transaction: " + transaction.message());
    }
    if (restore_is_staged(state)) {
        if (auto rolled_back = transaction->rollback(); !rolled_back) {
            return fail("A restore is staged and transaction rollback failed: " +
                        rolled_back.message());
        }
        return fail("A restore is staged. Close and reopen the app before writing.");
    }
    if (auto refused = state.write_refusal->reason()) {
        (void)transaction->rollback();
        return fail(std::move(*refused));
    }
    return transaction;
}

std::optional<std::string> read_app_setting(storage::Connection& connection, std::string_view key) {
    auto row = connection.query_first("SELECT value FROM app_settings WHERE key=?", {key});
    if (!row || !*row) return std::nullopt;
    auto value = (*row)->optional_text("value");
    if (!value) return std::nullopt;
    return *value;
}

std::optional<std::string> read_app_setting(const DatabaseState& state, std::string_view key) {
    auto pools = require_database(state);
    if (!pools) return std::nullopt;
    auto lease = pools->reader->acquire();
    if (!lease) return std::nullopt;
    return read_app_setting(lease->get(), key);
}

}  // namespace tavoline
