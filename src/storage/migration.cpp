/*
 * Brings a database file from the schema version it holds up to LATEST_SCHEMA_VERSION.
 * migrate_database reads `user_version`, works out the effective version of an existing file, and
 * checks the file at that version: v1 tables, or the full contract from version 2 on, plus the
 * optional whole-file check. It then runs the missing steps in one transaction under an enlarged
 * page cache. For files older than LAST_TABLE_REBUILD_STEP, foreign-key checking is turned off
 * before that transaction and on again after it. Every successful call ends by making sure a
 * non-blank device identifier row exists.
 */
#include "storage/migration.h"

#include <optional>

#include "storage/database_integrity.h"
#include "storage/schema_contract.h"
#include "storage/schema_versions.h"

namespace tavoline::storage {
namespace {

// Version 0, a file that did not exist before, gets no structural check, since there is nothing
// yet to compare; it still gets the whole-file check unless that is left out.
Status check_before_migrating(Connection& connection, std::int64_t version,
                              WholeFileCheck whole_file) {
    if (version == 1) {
        if (auto checked = check_v1_tables(connection); !checked) return checked;
    } else if (version >= 2) {
        if (auto checked = verify_schema_version(connection, version); !checked) return checked;
    }
    if (whole_file == WholeFileCheck::left_out) return done();
    return check_database_integrity(connection);
}

// The steps fill and index tables of years of rows in one transaction. Within the connection's
// usual cache most of the pages they touch would be written out and read back again many times;
// while they run it may keep this much (the engine takes the memory only as pages are touched).
constexpr std::int64_t kStepsCacheKiB = 1024 * 1024;

// The larger cache for as long as it lives; the connection's own size afterwards. Either change
// failing costs only speed.
class StepsCache {
  public:
    // If the current size cannot be read, `before_` stays empty: the larger size is then never
    // set, and the destructor restores nothing. A negative cache_size is read by SQLite as
    // kibibytes, so this asks for 1024 × 1024 KiB, that is 1 GiB.
    explicit StepsCache(Connection& connection) : connection_(connection) {
        auto size = connection_.query_integer("PRAGMA cache_size");
        if (!size) return;
        before_ = *size;
        (void)connection_.execute("PRAGMA cache_size = -" + std::to_string(kStepsCacheKiB));
    }
    // Writes back the value exactly as it was read, whether it counted pages (positive) or KiB
    // (negative).
    ~StepsCache() {
        if (before_) (void)connection_.execute("PRAGMA cache_size = " + std::to_string(*before_));
    }
    // A copy would restore the old size a second time, possibly after another cache change.
    StepsCache(const StepsCache&) = delete;
    StepsCache& operator=(const StepsCache&) = delete;

  private:
    Connection& connection_;
    std::optional<std::int64_t> before_;
};

void tell(const MigrationProgress& progress, const std::string& step) {
    if (progress) progress(step);
}

// Runs the missing steps and records the latest version in one transaction; on a failure nothing
// of it stays.
Status run_missing_steps(Connection& connection, std::int64_t from_version,
                         WholeFileCheck finished_file, const MigrationProgress& progress) {
    // IMMEDIATE takes the write lock at the start, so no step can fail halfway on a lock upgrade.
    if (auto begun = connection.execute("BEGIN IMMEDIATE"); !begun) {
        return fail("Could not begin the schema migration: " + begun.message());
    }
    Status outcome = done();
    // Worked example: from version 3 with a latest version of 21, count is 18 and the version-4
    // step is announced as "Upgrade step 1 of 18".
    const auto count = LATEST_SCHEMA_VERSION - from_version;
    for (const MigrationStep& step : MIGRATION_STEPS) {
        // Steps at or below the starting version are already in the file.
        if (step.version <= from_version) continue;
        tell(progress, "Upgrade step " + std::to_string(step.version - from_version) + " of " +
                           std::to_string(count) + ": " + std::string(step.name));
        if (auto ran = connection.execute_script(std::string(step.script)); !ran) {
            outcome = fail("The " + std::string(step.name) + " migration failed: " + ran.message());
            break;
        }
    }
    // The version is written inside the same transaction, so a rollback also leaves the old
    // version number in place.
    if (outcome) {
        auto recorded =
            connection.execute("PRAGMA user_version = " + std::to_string(LATEST_SCHEMA_VERSION));
        if (!recorded) outcome = fail("Could not record the schema version: " + recorded.message());
    }
    if (!outcome) {
        if (auto rolled_back = connection.execute("ROLLBACK"); !rolled_back) {
            return fail(outcome.message() +
                        " The schema migration rollback also failed: " + rolled_back.message());
        }
        return outcome;
    }
    if (auto committed = connection.execute("COMMIT"); !committed) {
        // A failed COMMIT can leave the transaction open; the rollback is tried only then, and its
        // own result is ignored.
        if (connection.in_transaction()) (void)connection.execute("ROLLBACK");
        return fail("Could not commit the schema migration: " + committed.message());
    }
    tell(progress, "Checking the upgraded file");
    // This check runs after the commit, so a failure here leaves the upgraded file committed and
    // reports the error.
    if (auto checked = verify_schema_version(connection, LATEST_SCHEMA_VERSION); !checked) {
        return checked;
    }
    if (finished_file == WholeFileCheck::left_out) return done();
    return check_database_integrity(connection);
}

// INSERT OR IGNORE keeps any existing device_id. The new value is 16 random bytes written as 32
// lowercase hex characters. The UPDATE then replaces a value that is empty or only spaces.
Status ensure_device_identifier(Connection& connection) {
    if (auto added = connection.execute(
            "INSERT OR IGNORE INTO app_settings (key, value, updated_at) VALUES ('device_id', "
            "lower(hex(randomblob(16))), CURRENT_TIMESTAMP)");
        !added) {
        return fail("Could not initialize the device identifier: " + added.message());
    }
    if (auto repaired = connection.execute(
            "UPDATE app_settings SET value = lower(hex(randomblob(16))), updated_at = "
            "CURRENT_TIMESTAMP WHERE key = 'device_id' AND trim(value) = ''");
        !repaired) {
        return fail("Could not repair the device identifier: " + repaired.message());
    }
    return done();
}

}  // namespace

Status set_foreign_key_checking(Connection& connection, bool enabled) {
    auto changed =
        connection.execute(enabled ? "PRAGMA foreign_keys = ON" : "PRAGMA foreign_keys = OFF");
    if (!changed) return fail("Could not change foreign-key checking: " + changed.message());
    return done();
}

Status migrate_database(ConnectionPool& pool, bool existing_file, const MigrationChecks& checks) {
    const auto& progress = checks.progress;
    auto lease = pool.acquire();
    if (!lease) return fail("Could not inspect the local database: " + lease.message());
    Connection& connection = lease->get();

    auto user_version = connection.query_integer("PRAGMA user_version");
    if (!user_version) {
        return fail("Could not read the local schema version: " + user_version.message());
    }
    // Negative versions and versions newer than this program are refused before anything is
    // written.
    if (*user_version < 0 || *user_version > LATEST_SCHEMA_VERSION) {
        return fail(unsupported_version_text(*user_version));
    }
    std::int64_t from_version = 0;
    // A file that did not exist before always starts from 0, whatever `user_version` reads.
    if (existing_file) {
        auto effective = effective_schema_version(connection, *user_version);
        if (!effective) return std::move(effective).failure();
        from_version = *effective;
    }
    // A current file is checked under `finished_file`, because no step will change it; an older
    // file is checked under `before_steps`.
    auto whole_file =
        from_version == LATEST_SCHEMA_VERSION ? checks.finished_file : checks.before_steps;
    // Only an older file that is about to be read in full is announced; new and current files tell
    // nothing here.
    if (from_version > 0 && from_version < LATEST_SCHEMA_VERSION &&
        whole_file == WholeFileCheck::included) {
        tell(progress, "Checking the whole file before the upgrade");
    }
    if (auto checked = check_before_migrating(connection, from_version, whole_file); !checked) {
        return checked;
    }

    if (from_version < LATEST_SCHEMA_VERSION) {
        // SQLite ignores this pragma inside a transaction, so it is switched before the steps
        // begin theirs.
        bool keys_off = from_version < LAST_TABLE_REBUILD_STEP;
        if (keys_off) {
            if (auto off = set_foreign_key_checking(connection, false); !off) return off;
        }
        // The lambda ends the cache's lifetime, restoring the old size before foreign-key checking
        // is switched back on.
        Status migrated = [&] {
            StepsCache larger(connection);
            return run_missing_steps(connection, from_version, checks.finished_file, progress);
        }();
        if (keys_off) {
            auto on = set_foreign_key_checking(connection, true);
            // If the steps failed, their error is returned rather than a failure to re-enable the
            // keys.
            if (migrated && !on) return on;
        }
        if (!migrated) return migrated;
    }
    // Reached for current files too, so even a file with no steps to run gets its identifier
    // repaired.
    return ensure_device_identifier(connection);
}

}  // namespace tavoline::storage
