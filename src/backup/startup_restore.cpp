/*
 * Applies, at start, a restore staged earlier. take_up_staged_restore first sweeps leftover
 * staging files, then apply_staged_restore finishes any interrupted restore recorded in a journal
 * and validates and installs the staged file. Installation snapshots the live database, empties
 * its write-ahead log, moves its sidecars aside, writes a journal naming the original and snapshot
 * files, and runs that journal. The functions return either a failure or an optional notice for
 * the user. After a failure, settle_after_failure lets the start go on only when no journal
 * remains and the live database validates, setting any staged file aside.
 */
#include "backup/startup_restore.h"

#include <unistd.h>

#include <thread>

#include "backup/restore_journal.h"
#include "storage/connection_pool.h"
#include "storage/database_files.h"
#include "storage/database_integrity.h"
#include "storage/snapshots.h"

namespace tavoline {
namespace {

using storage::path_exists;

// Up to 50 tries 100 ms apart, so a busy log is retried for about five seconds before the install
// fails.
constexpr int kCheckpointAttempts = 50;
constexpr std::chrono::milliseconds kCheckpointRetryWait{100};

Result<std::filesystem::path> database_folder_or_fail(const std::filesystem::path& database_path) {
    auto folder = storage::database_folder(database_path);
    if (!folder) return fail(storage::kFolderUnavailableText);
    return *folder;
}

// After a failed run or installation the start goes on only with a database that passes its
// checks; a staged file still lying there is set aside so it is not tried again.
Result<std::optional<std::string>> settle_after_failure(const std::filesystem::path& database_path,
                                                        const std::string& failure,
                                                        std::string_view notice_head) {
    // A journal still present, a missing database or one that fails validation each stop the start
    // with the original failure text.
    if (path_exists(restore_journal_path(database_path))) return fail(failure);
    if (!path_exists(database_path)) return fail(failure);
    if (!storage::validate_database_file(database_path)) return fail(failure);
    std::string note;
    auto staged = storage::staged_restore_path(database_path);
    if (path_exists(staged)) {
        auto rejected = storage::set_aside_rejected_database(staged);
        if (!rejected) return std::move(rejected).failure();
        note = " The rejected staged file was preserved at " + rejected->string() + ".";
    }
    // The notice is the head, the validation sentence, the optional note about the set-aside file,
    // the advice, then the failure details.
    return std::optional<std::string>(
        std::string(notice_head) + " The active database passed validation." + note +
        " Check the database records before continuing. Details: " + failure);
}

// Runs one TRUNCATE checkpoint and reports through busy whether the engine found the log in use; a
// missing row or a busy column that is not an integer is a failure, and busy is written only on
// success.
Status checkpoint_once(storage::ConnectionPool& pool, bool& busy) {
    auto lease = pool.acquire();
    if (!lease) return fail("Could not checkpoint the database WAL: " + lease.message());
    auto row = lease->get().query_first("PRAGMA wal_checkpoint(TRUNCATE)");
    if (!row) return fail("Could not checkpoint the database WAL: " + row.message());
    if (!*row) return fail("Could not read the database checkpoint status: no row");
    const auto* flag = (*row)->find("busy");
    if (!flag || !std::holds_alternative<std::int64_t>(*flag)) {
        return fail("Could not read the database checkpoint status: not an integer");
    }
    busy = std::get<std::int64_t>(*flag) != 0;
    return done();
}

}  // namespace

// Sweeps the database folder for files with the work and ready prefixes used by
// prepare_restore_copy. It collects names first and deletes afterwards, so the folder is not
// changed while it is listed. An error opening or reading the folder ends the sweep silently.
void remove_restore_leftovers(const std::filesystem::path& database_path) {
    auto folder = storage::database_folder(database_path);
    if (!folder) return;
    std::error_code error;
    std::filesystem::directory_iterator listing(*folder, error);
    if (error) return;
    std::vector<std::filesystem::path> copies;
    std::vector<std::filesystem::path> companions;
    for (; listing != std::filesystem::directory_iterator(); listing.increment(error)) {
        if (error) break;
        std::string name = listing->path().filename().string();
        if (!name.starts_with("laundry-restore-work-") &&
            !name.starts_with("laundry-restore-ready-")) {
            continue;
        }
        // Files with these prefixes but any other ending are left alone.
        if (name.ends_with(".db")) {
            copies.push_back(listing->path());
        } else if (name.ends_with(".db-journal") || name.ends_with(".db-wal") ||
                   name.ends_with(".db-shm")) {
            // A staging killed while the engine wrote its copy leaves these, sometimes without
            // the copy itself.
            companions.push_back(listing->path());
        }
    }
    for (const auto& path : copies) (void)storage::remove_temporary_database(path);
    // A journal goes only once its copy is gone: without it, the copy would read as whole.
    for (const auto& path : companions) {
        std::string text = path.string();
        // The copy's path is the companion's name cut just after its last ".db", so p.db-wal maps
        // to p.db.
        if (!path_exists(text.substr(0, text.rfind(".db") + 3))) (void)::unlink(path.c_str());
    }
}

// The sweep runs first, so files from a staging that never finished are gone before the staged
// file is looked at.
Result<std::optional<std::string>> take_up_staged_restore(
    const std::filesystem::path& database_path) {
    // Only the holder of the instance lock gets here, so no staging of a running copy is touched.
    remove_restore_leftovers(database_path);
    return apply_staged_restore(database_path);
}

Result<std::optional<std::string>> apply_staged_restore(
    const std::filesystem::path& database_path) {
    // An interrupted restore is finished or settled before any new staged file is considered; its
    // notice is kept in case nothing replaces it.
    auto finished = finish_interrupted_restore(database_path);
    if (!finished) return finished;
    std::optional<std::string> notice = std::move(*finished);

    auto staged = storage::staged_restore_path(database_path);
    if (!path_exists(staged)) return notice;
    // A staged file that fails validation is never installed. With no live database to fall back
    // on, the start fails and the file stays in place; otherwise it is set aside and the start
    // goes on with a notice.
    if (auto valid = storage::validate_database_file(staged); !valid) {
        if (!path_exists(database_path)) {
            return fail(
                "The staged restore failed validation and there is no original database to "
                "open. The staged file was preserved at " +
                staged.string() + ". Details: " + valid.message());
        }
        auto rejected = storage::set_aside_rejected_database(staged);
        if (!rejected) return std::move(rejected).failure();
        return std::optional<std::string>(
            "The staged database restore failed validation and was preserved at " +
            rejected->string() +
            ". The active database was not replaced. Select a valid backup to try again. "
            "Details: " +
            valid.message());
    }
    auto installed = install_staged_restore(database_path);
    // The install's own notice wins when it has one; an empty one falls back to the notice from
    // the interrupted restore.
    if (installed) return *installed ? installed : notice;
    return settle_after_failure(database_path, installed.message(),
                                "The staged database restore reported an error.");
}

Result<std::optional<std::string>> finish_interrupted_restore(
    const std::filesystem::path& database_path) {
    // Without a journal there is nothing to finish, and an empty notice is returned.
    if (!path_exists(restore_journal_path(database_path))) return std::optional<std::string>();
    auto ran = run_restore_journal(database_path);
    if (ran) return ran;
    return settle_after_failure(database_path, ran.message(),
                                "Recovery of the interrupted database restore reported an error.");
}

// Each preparation step has its own check that the live database exists, so a start with only a
// staged file skips the original name, snapshot, checkpoint and sidecar moves, and writes a
// journal with neither name.
Result<std::optional<std::string>> install_staged_restore(
    const std::filesystem::path& database_path) {
    std::optional<std::filesystem::path> original;
    std::optional<std::filesystem::path> snapshot;
    if (path_exists(database_path)) {
        auto folder = database_folder_or_fail(database_path);
        if (!folder) return std::move(folder).failure();
        // Only a name is reserved here; nothing is moved to it in this function.
        auto name = storage::unique_database_path(*folder, "restore-original", "db");
        if (!name) return std::move(name).failure();
        original = *name;
    }
    if (path_exists(database_path)) {
        auto written = write_recovery_snapshot(database_path);
        if (!written) return std::move(written).failure();
        snapshot = *written;
    }
    if (path_exists(database_path)) {
        // The log is emptied before the sidecars are moved.
        if (auto emptied = checkpoint_database_wal(database_path); !emptied) {
            return std::move(emptied).failure();
        }
        if (auto kept = preserve_sidecars(database_path, snapshot); !kept) {
            return std::move(kept).failure();
        }
    }
    // The journal is written before anything is replaced, and running it is the same call
    // finish_interrupted_restore makes when a journal is found at the next start.
    ApplyJournal journal;
    if (original) {
        auto name = journal_file_name_text(*original);
        if (!name) return std::move(name).failure();
        journal.old_database = *name;
    }
    if (snapshot) {
        auto name = journal_file_name_text(*snapshot);
        if (!name) return std::move(name).failure();
        journal.recovery_snapshot = *name;
    }
    if (auto written = write_restore_journal(database_path, journal); !written) {
        return std::move(written).failure();
    }
    return run_restore_journal(database_path);
}

// Copies the live database into the private backups folder under the recovery prefix through one
// connection without write-ahead log. A failed write removes the target, and note_restore_step
// runs only after success.
Result<std::filesystem::path> write_recovery_snapshot(const std::filesystem::path& database_path) {
    auto folder = database_folder_or_fail(database_path);
    if (!folder) return std::move(folder).failure();
    auto backups = *folder / storage::kBackupsFolderName;
    if (auto created = storage::create_private_directories(backups); !created) {
        return fail("Could not create the recovery backup directory: " + created.message());
    }
    auto target = storage::unique_database_path(backups, storage::kRecoverySnapshotPrefix, "db");
    if (!target) return std::move(target).failure();
    auto pool = storage::open_writable_pool(database_path.string(), 1, /*write_ahead_log=*/false);
    if (!pool) return std::move(pool).failure();
    Status written = [&]() -> Status {
        auto lease = (*pool)->acquire();
        if (!lease) return fail("Could not read the current database: " + lease.message());
        // Under a ".partial" name and renamed like every other copy, so a crash never leaves a
        // torn snapshot under a name the journal could point at.
        return storage::write_database_snapshot(lease->get(), *target);
    }();
    (*pool)->close();
    if (!written) {
        (void)storage::remove_temporary_database(*target);
        return std::move(written).failure();
    }
    note_restore_step();
    return *target;
}

Status checkpoint_database_wal(const std::filesystem::path& database_path) {
    auto pool = storage::open_writable_pool(database_path.string(), 1, /*write_ahead_log=*/false);
    if (!pool) return std::move(pool).failure();
    Status checked = done();
    // A checkpoint error ends the loop at once. If all 50 attempts report busy, checked keeps the
    // busy failure from the last one.
    for (int attempt = 0; attempt < kCheckpointAttempts; ++attempt) {
        bool busy = false;
        checked = checkpoint_once(**pool, busy);
        if (!checked) break;
        if (!busy) break;
        // A reader of another process may hold the log for a moment; a passing condition must
        // not reject a good restore.
        checked = fail("The database is busy and its WAL could not be checkpointed.");
        std::this_thread::sleep_for(kCheckpointRetryWait);
    }
    (*pool)->close();
    if (!checked) return checked;
    auto wal = storage::sidecar_path(database_path, "-wal");
    // A log that remains after the pool is closed must be zero bytes, or the step fails.
    if (!path_exists(wal)) return done();
    std::error_code error;
    auto size = std::filesystem::file_size(wal, error);
    if (error) return fail(error.message());
    if (size != 0) return fail("The database WAL still contains data after checkpointing.");
    return done();
}

// Moves any -wal and -shm file of the live database to a fresh pre-restore-sidecar .tmp name,
// skipping those that do not exist. After each move, require_database_directory is called on the
// database path and the target, and a failure there stops the loop.
Status preserve_sidecars(const std::filesystem::path& database_path,
                         const std::optional<std::filesystem::path>& snapshot) {
    // Only the folder of this path is used: the snapshot's folder, or the database's own when
    // there is no snapshot.
    const auto& place = snapshot ? *snapshot : database_path;
    for (std::string_view suffix : {"-wal", "-shm"}) {
        auto sidecar = storage::sidecar_path(database_path, suffix);
        if (!path_exists(sidecar)) continue;
        auto folder = database_folder_or_fail(place);
        if (!folder) return std::move(folder).failure();
        auto target = storage::unique_database_path(*folder, "pre-restore-sidecar", "tmp");
        if (!target) return std::move(target).failure();
        if (auto moved = storage::rename_with_retry(sidecar, *target); !moved) {
            return fail("Could not preserve SQLite sidecar " + std::string(suffix) + ": " +
                        moved.message());
        }
        note_restore_step();
        if (auto known = storage::require_database_directory(database_path); !known) return known;
        if (auto known = storage::require_database_directory(*target); !known) return known;
    }
    return done();
}

}  // namespace tavoline
