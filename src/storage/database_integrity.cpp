/*
 * Decides whether a database file can be used as it is. The file's user_version must be between 0
 * and LATEST_SCHEMA_VERSION, and its structure must match that version. An optional whole-file
 * check then requires integrity_check to return a single "ok" row and foreign_key_check to return
 * no rows. validate_database_file runs this on a private one-connection read-only pool. Nothing
 * here migrates or writes.
 */
#include "storage/database_integrity.h"

#include <sqlite3.h>

#include "storage/schema_contract.h"
#include "storage/schema_versions.h"

namespace tavoline::storage {

Status check_database_integrity(Connection& connection) {
    auto rows = connection.query("PRAGMA integrity_check");
    if (!rows) return fail("Could not check database integrity: " + rows.message());
    // integrity_check answers with one row per problem found, so more than one row fails without
    // reading the text.
    if (rows->size() != 1) return fail("The database failed SQLite integrity_check.");
    auto status = rows->front().text("integrity_check");
    if (!status) return fail("Could not read database integrity status: " + status.message());
    if (*status != "ok") return fail("The database failed SQLite integrity_check.");

    auto violations = connection.query("PRAGMA foreign_key_check");
    if (!violations) return fail("Could not check database foreign keys: " + violations.message());
    // Each row is one violating reference, and their number goes into the message.
    if (!violations->empty()) {
        return fail("The database contains " + std::to_string(violations->size()) +
                    " foreign-key violation(s).");
    }
    return done();
}

Status inspect_database_file(ConnectionPool& pool, WholeFileCheck whole_file,
                             std::stop_token stop) {
    auto lease = pool.acquire();
    if (!lease) return fail("Could not inspect the database file: " + lease.message());
    Connection& connection = lease->get();
    auto user_version = connection.query_integer("PRAGMA user_version");
    if (!user_version) {
        return fail("Could not read the database schema version: " + user_version.message());
    }
    // Negative versions and versions newer than the program knows are refused before any structure
    // check.
    if (*user_version < 0 || *user_version > LATEST_SCHEMA_VERSION) {
        return fail(unsupported_version_text(*user_version));
    }
    Status structure = done();
    if (*user_version >= 2) {
        structure = verify_schema_version(connection, *user_version);
    } else {
        // An unversioned file that already has the counter tables is a version-2 file, also when
        // it says 1: judged as version 1 it could never pass, and so never be upgraded.
        auto counter = table_exists(connection, "counter_accounts");
        if (!counter) return std::move(counter).failure();
        // For example, user_version 1 with counter_accounts present is verified as version 2.
        // Versions 0 or 1 without that table go to the version-1 table check.
        structure = *counter ? verify_schema_version(connection, 2) : check_v1_tables(connection);
    }
    // A structural failure is returned at once, and a passing structure is returned when the
    // whole-file check is left out.
    if (!structure || whole_file == WholeFileCheck::left_out) return structure;
    // The check reads every page; a stop request cuts it short rather than wait minutes for it.
    std::stop_callback interrupt(stop, [&connection] { sqlite3_interrupt(connection.handle()); });
    // A stop requested before the callback existed has already run the callback at construction.
    // This check avoids starting the page scan at all in that case.
    if (stop.stop_requested()) return fail("Could not check database integrity: interrupted");
    return check_database_integrity(connection);
}

Status validate_database_file(const std::filesystem::path& path, WholeFileCheck whole_file,
                              std::stop_token stop) {
    auto pool = open_read_only_pool(path.string(), 1);
    if (!pool) return std::move(pool).failure();
    Status inspected = inspect_database_file(**pool, whole_file, std::move(stop));
    (*pool)->close();
    return inspected;
}

}  // namespace tavoline::storage
