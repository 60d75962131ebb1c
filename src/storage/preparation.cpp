#include "storage/preparation.h"

#include "storage/database_integrity.h"
#include "storage/migration.h"
#include "storage/schema_versions.h"
#include "storage/snapshots.h"

namespace tavoline::storage {
namespace {

std::string snapshot_failure_text(const std::string& cause) {
    return "The database could not be safely copied before upgrading, so it was left unchanged: " +
           cause +
           " Free some disk space or check that the backups folder is writable, then open the "
           "program again.";
}

bool is_upgrade(std::int64_t version) {
    return version >= 1 && version < LATEST_SCHEMA_VERSION;
}

void tell(const PreparationProgress& progress, const std::string& step) {
    if (progress) progress(step, true);
}

// Before an older file is upgraded, a copy of it goes to the backups folder. Current, newer and
// negative versions take none: the migration refuses the last two with their own message.
// Answers the version the migration will act on: the effective version of an older file, the
// number read for any other.
Result<std::int64_t> snapshot_before_upgrade(ConnectionPool& pool,
                                             const std::filesystem::path& database_path,
                                             const PreparationProgress& progress) {
    auto lease = pool.acquire();
    if (!lease) return fail("Could not inspect the local database: " + lease.message());
    auto user_version = lease->get().query_integer("PRAGMA user_version");
    if (!user_version) {
        return fail("Could not read the local schema version: " + user_version.message());
    }
    if (*user_version < 0 || *user_version >= LATEST_SCHEMA_VERSION) return *user_version;
    auto version = effective_schema_version(lease->get(), *user_version);
    if (!version) return std::move(version).failure();
    if (!is_upgrade(*version)) return *version;

    tell(progress, "Copying the file aside and checking the copy in full before the upgrade");
    auto prefix = std::string(kPreUpgradePrefix) + std::to_string(*version);
    auto target = backup_file_path(database_path, prefix);
    if (!target) return fail(snapshot_failure_text(target.message()));
    // Nothing else writes while the database is prepared: the copy need not leave room for it.
    if (auto written = write_database_snapshot(lease->get(), *target, {}, CopyPace::alone);
        !written) {
        (void)remove_temporary_database(*target);
        return fail(snapshot_failure_text(written.message()));
    }
    return *version;
}

}  // namespace

DatabaseState prepare_database(const std::filesystem::path& given_path,
                               const PreparationProgress& progress,
                               const StagedRestoreStep& apply_staged_restore) {
    DatabaseState state;
    state.database_path = absolute_database_path(given_path);
    const auto& database_path = state.database_path;
    std::optional<std::string> notice;

    // Every way out reports whether a staged restore is still waiting beside the database.
    auto finish = [&](std::string error) {
        if (notice) error += " " + *notice;
        state.open_result = std::move(error);
        state.restore_staged->store(path_exists(staged_restore_path(database_path)));
        return std::move(state);
    };

    if (auto library = check_sqlite_library_version(); !library) return finish(library.message());
    auto folder = database_folder(database_path);
    if (folder && !folder->empty()) {
        if (auto created = create_private_directories(*folder); !created) {
            return finish("Could not create the local database directory: " + created.message());
        }
    }
    auto lock = lock_database_instance(database_path);
    if (!lock) return finish(lock.message());
    state.instance_lock = std::move(*lock);
    // Only now: a second copy of the program must not delete the running copy's unfinished backup.
    remove_partial_backups(database_path);

    if (apply_staged_restore) {
        auto restored = apply_staged_restore(database_path);
        if (!restored) return finish(restored.message());
        notice = std::move(*restored);
    }

    bool existed = path_exists(database_path);
    if (auto made = check_database_file(database_path); !made) return finish(made.message());
    auto schema_pool = open_writable_pool(database_path.string(), 1, /*write_ahead_log=*/false);
    if (!schema_pool) return finish(schema_pool.message());
    // The file is checked in full once per start, in the background once the program answers: a
    // current file as it is, an upgraded one as its steps left it. Before the steps, an older file
    // is proved sound by the whole-file check of its copy: the copy is taken page for page through
    // the schema connection, which holds the file alone under the instance lock, so the same
    // pages need not be read a second time. The validation below repeats only the cheap checks.
    bool upgrading = false;
    Status schema_work = done();
    if (existed) {
        auto found = snapshot_before_upgrade(**schema_pool, database_path, progress);
        if (found) {
            upgrading = is_upgrade(*found);
        } else {
            schema_work = std::move(found).failure();
        }
    }
    if (schema_work) {
        MigrationChecks checks;
        // A new file is checked at once: there is next to nothing to read.
        checks.finished_file = existed ? WholeFileCheck::left_out : WholeFileCheck::included;
        if (upgrading) {
            // The copy set aside was checked in full, and it is the file page for page.
            checks.before_steps = WholeFileCheck::left_out;
            checks.progress = [&progress](const std::string& step) { tell(progress, step); };
        }
        schema_work = migrate_database(**schema_pool, existed, checks);
    }
    (*schema_pool)->close();
    if (!schema_work) return finish(schema_work.message());

    if (upgrading) tell(progress, "Opening the upgraded file");
    if (auto valid = validate_database_file(database_path, WholeFileCheck::left_out); !valid) {
        return finish(valid.message());
    }

    auto writer = open_writable_pool(database_path.string(), 1, /*write_ahead_log=*/true);
    if (!writer) return finish(writer.message());
    if (auto probe = (*writer)->acquire(); !probe) {
        return finish("Could not open the writable database: " + probe.message());
    }
    auto reader = open_read_only_pool(database_path.string(), kReadConnections);
    if (!reader) return finish(reader.message());

    state.open_result = DatabasePools{std::move(*writer), std::move(*reader)};
    state.whole_file_check_due = existed;
    state.startup_notice = std::move(notice);
    state.restore_staged->store(path_exists(staged_restore_path(database_path)));
    return state;
}

}  // namespace tavoline::storage
