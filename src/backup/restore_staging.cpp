/*
 * Stages a database restore while the program runs. counter_restore_backup checks for an
 * administrator and trims the path, then stage_restore refuses the live or staged file and builds
 * a migrated ready copy beside the live database through prepare_restore_copy. Only after that
 * does it take the single writer connection. Under that lease it re-checks for an existing
 * staging, commits an audit record, writes a safety backup through the same connection, renames
 * the ready copy to the staged name and sets the shared restore_staged flag. Every failure after
 * the ready copy exists goes through give_up, which deletes that copy.
 */
#include "backup/restore_staging.h"

#include <sys/stat.h>

#include "backup/backup_run.h"
#include "session/audit_writer.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/database_files.h"
#include "storage/database_integrity.h"
#include "storage/migration.h"
#include "storage/snapshots.h"
#include "storage/transaction.h"
#include "support/clock.h"
#include "support/unicode_text.h"
#include "wire/json_value.h"

namespace tavoline {
namespace {

using storage::path_exists;

constexpr const char* kActiveDatabaseText = "Choose a backup file rather than the active database.";
constexpr const char* kAlreadyStagedText = "A database restore is already staged.";
// Used as a prefix: engine and lease messages, or a short reason such as the empty-file case, are
// appended to it.
constexpr const char* kUnreadableSourceText = "Could not read the selected backup: ";

// Keeps both the resolved path and the device and inode pair, so same_file can match a path
// spelled another way and also a hard link, whose resolved paths differ.
struct FileIdentity {
    std::filesystem::path canonical;
    dev_t device = 0;
    ino_t inode = 0;
};

// Symbolic links and relative parts are resolved before stat runs; a missing file or any error
// yields nullopt, so a path that does not exist yet has no identity at all.
std::optional<FileIdentity> identify(const std::filesystem::path& path) {
    std::error_code error;
    auto canonical = std::filesystem::canonical(path, error);
    struct stat info {};
    if (error || ::stat(canonical.c_str(), &info) != 0) return std::nullopt;
    return FileIdentity{canonical, info.st_dev, info.st_ino};
}

// Two unknown identities never count as the same, so a staged file that does not exist cannot
// block a choice; a match on either the path or the device and inode is enough.
bool same_file(const std::optional<FileIdentity>& a, const std::optional<FileIdentity>& b) {
    if (!a || !b) return false;
    return a->canonical == b->canonical || (a->device == b->device && a->inode == b->inode);
}

// The copy of the source, inspected as a file from outside: defensive mode, no trusted schema
// functions, and the same inspection every database of the program passes.
Status copy_source(const std::filesystem::path& source, const std::filesystem::path& work) {
    auto pool = storage::open_untrusted_read_only_pool(source.string(), kUnreadableSourceText);
    if (!pool) return std::move(pool).failure();
    // Inspection runs before anything is copied, so a file that fails it is never written into the
    // database folder; the pool is closed on this exit too.
    if (auto inspected = storage::inspect_database_file(**pool); !inspected) {
        (*pool)->close();
        return inspected;
    }
    // The lease lives only inside the lambda, so it is gone before the pool is closed at the
    // single close point below.
    Status copied = [&]() -> Status {
        auto lease = (*pool)->acquire();
        if (!lease) return fail(kUnreadableSourceText + lease.message());
        return storage::vacuum_into(lease->get(), work);
    }();
    (*pool)->close();
    return copied;
}

// Opens the work copy writable with one connection and no write-ahead log, and brings it to the
// current schema. It then vacuums it into the ready path, so the ready file is a fresh copy
// written after migration rather than the work file itself.
Status migrate_copy(const std::filesystem::path& work, const std::filesystem::path& ready) {
    auto pool = storage::open_writable_pool(work.string(), 1, /*write_ahead_log=*/false);
    if (!pool) return std::move(pool).failure();
    Status migrated = storage::migrate_database(**pool, /*existing_file=*/true);
    if (migrated) {
        auto lease = (*pool)->acquire();
        // A failed migration skips the second copy; either status is returned only after the pool
        // is closed.
        migrated = lease
                       ? storage::vacuum_into(lease->get(), ready)
                       : Status(fail("Could not prepare the selected backup: " + lease.message()));
    }
    (*pool)->close();
    return migrated;
}

}  // namespace

Status check_not_active_database(const std::filesystem::path& source,
                                 const std::filesystem::path& database_path) {
    auto chosen = identify(source);
    auto live = identify(database_path);
    // When nothing is staged this identity is nullopt and matches nothing.
    auto staged = identify(storage::staged_restore_path(database_path));
    if (same_file(chosen, live) || same_file(chosen, staged)) return fail(kActiveDatabaseText);
    return done();
}

Result<std::filesystem::path> prepare_restore_copy(const std::filesystem::path& source,
                                                   const std::filesystem::path& database_path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file is accepted and a dangling link
    // reads as a missing backup.
    if (::stat(source.c_str(), &info) != 0) {
        return fail("The selected database backup does not exist.");
    }
    // A FIFO would block the copy for ever, and a device or folder is no backup.
    if (!S_ISREG(info.st_mode)) return fail("The selected database backup is not a regular file.");
    // The engine would take an empty file for a database without tables and refuse it for a
    // missing table, which tells the shop nothing about the file it chose.
    if (info.st_size == 0) return fail(std::string(kUnreadableSourceText) + "the file is empty.");
    // Both temporary files are created in the live database's own folder, so the final rename into
    // the staged name stays within that folder.
    auto folder = storage::database_folder(database_path);
    if (!folder) return fail(storage::kFolderUnavailableText);
    // These prefixes are the ones remove_restore_leftovers sweeps at the next start, so a staging
    // killed midway is cleaned up then.
    auto work = storage::unique_database_path(*folder, "laundry-restore-work", "db");
    if (!work) return std::move(work).failure();
    auto ready = storage::unique_database_path(*folder, "laundry-restore-ready", "db");
    if (!ready) return std::move(ready).failure();

    // Each step works on the output of the one before: the work copy is synced and validated
    // before migration reads it, and the ready copy is synced and validated before it is returned.
    // The first failing status is kept.
    Status prepared = [&]() -> Status {
        if (auto copied = copy_source(source, *work); !copied) return copied;
        if (auto synced = storage::sync_database_file(*work); !synced) return synced;
        if (auto valid = storage::validate_database_file(*work); !valid) return valid;
        if (auto migrated = migrate_copy(*work, *ready); !migrated) return migrated;
        if (auto synced = storage::sync_database_file(*ready); !synced) return synced;
        return storage::validate_database_file(*ready);
    }();
    (void)storage::remove_temporary_database(*work);
    if (!prepared) {
        (void)storage::remove_temporary_database(*ready);
        return std::move(prepared).failure();
    }
    return *ready;
}

// Re-checks the administrator on the transaction's own connection, so an account deactivated since
// require_admin ran is refused before anything is written. The audit row becomes durable only
// through the commit here.
Status record_restore_request(storage::Transaction& transaction, const std::string& actor_id,
                              const std::string& source_text) {
    if (auto active = check_admin_still_active(transaction.connection(), actor_id); !active) {
        return active;
    }
    wire::Json details = wire::Json::object();
    details["sourcePath"] = source_text;
    if (auto audit = write_counter_audit(transaction, actor_id, "restore_requested", "backup",
                                         "database", details, rfc3339_utc(clock_now()));
        !audit) {
        return audit;
    }
    if (auto committed = transaction.commit(); !committed) {
        return fail(db_error_text(committed.message()));
    }
    return done();
}

// The name comes from backup_file_path with the ordinary backup prefix, so the safety copy sits
// among the kept backups. A failed snapshot removes its target, while a failed pruning is ignored
// once the snapshot exists.
Result<std::filesystem::path> write_safety_backup(storage::Connection& connection,
                                                  const std::filesystem::path& database_path) {
    auto target = storage::backup_file_path(database_path, storage::kBackupPrefix);
    if (!target) return std::move(target).failure();
    if (auto written = storage::write_database_snapshot(connection, *target); !written) {
        (void)storage::remove_temporary_database(*target);
        return std::move(written).failure();
    }
    (void)prune_backups(database_path, kBackupsKept, *target);
    return *target;
}

Status publish_staged_restore(const std::filesystem::path& ready,
                              const std::filesystem::path& database_path) {
    auto staged = storage::staged_restore_path(database_path);
    // An existing staged file is refused rather than overwritten.
    if (path_exists(staged)) return fail(kAlreadyStagedText);
    if (auto renamed = storage::rename_with_retry(ready, staged); !renamed) {
        return fail("Could not stage the selected database backup: " + renamed.message());
    }
    return done();
}

Result<std::string> stage_restore(const RestoreStagingContext& request) {
    // Both preconditions are checked before any file is touched; a stored open error, when there
    // is one, is reported instead of the generic text.
    if (!request.instance_lock_held) {
        return fail(request.open_error.value_or("The database instance lock is unavailable."));
    }
    if (!request.writer_pool)
        return fail(request.open_error.value_or("The database is unavailable."));
    std::filesystem::path source(request.source_path);
    if (auto other = check_not_active_database(source, request.database_path); !other) {
        return std::move(other).failure();
    }
    // The ready copy is built before the writer is taken, so the slow copy, validation and
    // migration do not hold up other writes.
    auto ready = prepare_restore_copy(source, request.database_path);
    if (!ready) return std::move(ready).failure();
    // Every exit below that stages nothing goes through this, so no ready copy is left behind.
    auto give_up = [&](const std::string& message) -> Result<std::string> {
        (void)storage::remove_temporary_database(*ready);
        return fail(message);
    };

    // The tail: from here to the flag the single writer is held, so no write slips in between
    // the safety backup and the staged file, and a write that waited is refused by the gate.
    auto lease = request.writer_pool->acquire();
    if (!lease)
        return give_up("Could not acquire the writable database connection: " + lease.message());
    // Checked again under the lease, because another staging may have finished while this one
    // prepared its copy; both the in-memory flag and the file on disk count.
    if (request.restore_staged->load() ||
        path_exists(storage::staged_restore_path(request.database_path))) {
        return give_up(kAlreadyStagedText);
    }
    // With the file's write lock from the start, as the write gate takes it.
    auto transaction = storage::Transaction::begin(std::move(*lease), "BEGIN IMMEDIATE");
    if (!transaction) return give_up(db_error_text(transaction.message()));
    // An absent acting administrator is passed as an empty id, which check_admin_still_active then
    // judges.
    if (auto recorded = record_restore_request(
            *transaction, request.acting_administrator.value_or(""), request.source_path);
        !recorded) {
        return give_up(recorded.message());
    }
    // The transaction is committed; its lease is still ours for the snapshot.
    if (auto safety = write_safety_backup(transaction->connection(), request.database_path);
        !safety) {
        return give_up(safety.message());
    }
    if (auto published = publish_staged_restore(*ready, request.database_path); !published) {
        return give_up(published.message());
    }
    // Set only after the rename succeeded and while the lease is still held, so the flag is never
    // raised for a restore that was not published.
    request.restore_staged->store(true);
    return std::string(kRestoreStagedText);
}

Result<std::string> counter_restore_backup(const DatabaseState& state, CounterSession& session,
                                           std::string source_path) {
    // The administrator is required before the path is looked at; a path that is empty after
    // trimming white space is refused.
    auto admin = require_admin(state, session, "restore a backup");
    if (!admin) return std::move(admin).failure();
    std::string source = trim_white_space(source_path);
    if (source.empty()) return fail("Choose a backup file to restore.");
    auto request = clone_database_state(state, source);
    request.acting_administrator = admin->account_id;
    // Commands already run on worker threads that may wait; the staging runs to its end here.
    return stage_restore(request);
}

}  // namespace tavoline
