/*
 * Runs one backup and the steps that follow it, along with the helpers they share. backup_database
 * checks that the database opened and takes a snapshot on a reader through write_backup_snapshot.
 * It then hands the new file to finish_backup_run, which prunes the backups folder, copies the
 * file into the mirror subfolder and writes the outcome settings, each under its own brief writer
 * lease. A mirror copy is written under a hidden ".partial" name and renamed only once it is
 * complete and synced, so the listing tests see either no file or a whole one.
 * remove_unfinished_mirror_copies deletes such names left from an earlier run.
 */
#include "backup/backup_run.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>

#include "backup/backup_listing.h"
#include "storage/database_files.h"
#include "storage/snapshots.h"
#include "storage/write_gate.h"
#include "support/rfc3339_time.h"
#include "support/utf8.h"

namespace tavoline {
namespace {

using storage::system_error_text;

// updated_at comes from the database's own clock here, unlike the mirror folder command, which
// passes its own time.
constexpr const char* kBackupSettingSql =
    "INSERT INTO app_settings(key,value,updated_at) VALUES(?,?,CURRENT_TIMESTAMP) "
    "ON CONFLICT(key) DO UPDATE SET value=excluded.value,updated_at=excluded.updated_at";

// Each setting takes the writer for its one statement; a failure is dropped, as the run's outcome
// must never depend on its own bookkeeping.
void write_backup_setting(const DatabaseState& state, std::string_view key,
                          std::string_view value) {
    auto pools = require_database(state);
    if (!pools) return;
    auto lease = pools->writer->acquire();
    if (!lease) return;
    (void)lease->get().execute(kBackupSettingSql, {key, value});
}

// Calls unlink directly so the failure text comes from errno through system_error_text.
Status remove_file(const std::filesystem::path& path) {
    if (::unlink(path.c_str()) != 0) return fail(system_error_text(errno));
    return done();
}

bool is_folder(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

Status copy_into_mirror(const std::filesystem::path& backup, const std::filesystem::path& partial,
                        const std::filesystem::path& destination) {
    std::error_code error;
    // overwrite_existing lets a partial file left by an earlier failed attempt be replaced.
    std::filesystem::copy_file(backup, partial, std::filesystem::copy_options::overwrite_existing,
                               error);
    if (error) return fail("could not copy the backup: " + error.message());
    auto size = std::filesystem::file_size(backup, error);
    if (error) return fail("could not read the backup: " + error.message());
    auto copied = std::filesystem::file_size(partial, error);
    // Comparing sizes catches a short copy that copy_file did not report; an error reading the
    // partial copy's size counts as incomplete too.
    if (error || copied != size) return fail("the copied backup is incomplete");
    // Synced before the rename, so the final name is given only to data already passed through
    // sync_database_file.
    if (auto synced = storage::sync_database_file(partial); !synced) return synced;
    if (auto renamed = storage::rename_with_retry(partial, destination); !renamed) {
        return fail("could not finish the backup copy: " + renamed.message());
    }
    return done();
}

std::optional<std::uintmax_t> free_bytes(const std::filesystem::path& folder) {
    std::error_code error;
    auto space = std::filesystem::space(folder, error);
    if (error) return std::nullopt;
    // available is the space open to this process, which can be less than the drive's free total.
    return space.available;
}

std::string megabytes_text(std::uintmax_t bytes) {
    char text[32];
    // Decimal megabytes with one place: 1,534,000 bytes gives "1.5 MB".
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
    return text;
}

Status prune_mirror(const std::filesystem::path& mirror_folder) {
    std::error_code error;
    auto entries = collect_mirror_entries(mirror_folder, error);
    if (error) return fail("could not list the second backup folder: " + error.message());
    sort_backup_entries(entries);
    // Deletes from the oldest end until kBackupsKept remain; the test is written as i + kept <
    // size so no subtraction can wrap below zero. With 93 copies, indexes 0 to 2 go. The first
    // failed removal ends the pruning.
    for (std::size_t i = 0; i + kBackupsKept < entries.size(); ++i) {
        if (auto removed = remove_file(entries[i].path); !removed) {
            return fail("could not remove an old backup copy: " + removed.message());
        }
    }
    return done();
}

}  // namespace

std::string path_text(const std::filesystem::path& path) {
    return to_valid_utf8(path.string());
}

Result<std::filesystem::path> write_backup_snapshot(const DatabaseState& state,
                                                    const storage::StopRequest& stop) {
    auto pools = require_database(state);
    if (!pools) return std::move(pools).failure();
    // A read-only connection under write-ahead logging: the copy is one read transaction, so it
    // is consistent, and the single writer stays free for the counter.
    auto lease = pools->reader->acquire();
    if (!lease)
        return fail("Could not acquire a database connection for the backup: " + lease.message());
    auto target = storage::backup_file_path(state.database_path, storage::kBackupPrefix);
    if (!target) return std::move(target).failure();
    // The stop request goes to the snapshot writer, so a closing program can cut the copy short.
    auto written = storage::write_database_snapshot(lease->get(), *target, stop);
    // The reader goes back to its pool before the temporary file is removed, so the cleanup holds
    // no connection.
    lease->release();
    if (!written) {
        (void)storage::remove_temporary_database(*target);
        return std::move(written).failure();
    }
    return *target;
}

// Every step's failure is absorbed: pruning's result is dropped, and the new backup is passed as
// protected so it survives pruning. The mirror outcome lands in mirror_status, which stays "" when
// no mirror folder is set.
void finish_backup_run(const DatabaseState& state, const std::filesystem::path& backup) {
    (void)prune_backups(state.database_path, kBackupsKept, backup);
    std::string mirror_status;
    auto mirror_dir = read_app_setting(state, "backup_mirror_dir");
    if (mirror_dir && !mirror_dir->empty()) {
        auto copied = copy_backup_to_mirror(backup, mirror_backup_folder(state, *mirror_dir));
        // A successful copy stores "ok"; otherwise the copy's message follows "failed: ".
        mirror_status = copied ? "ok" : "failed: " + copied.message();
    }
    write_backup_setting(state, "backup_last_at", rfc3339_utc(clock_now()));
    write_backup_setting(state, "backup_mirror_status", mirror_status);
    // A finished run clears any earlier error.
    write_backup_setting(state, "backup_last_error", "");
}

Result<std::string> backup_database(const DatabaseState& state, const storage::StopRequest& stop) {
    // A database that never opened fails here without storing an error, matching
    // record_backup_error, which skips that case as well.
    if (const std::string* error = state.open_error()) return fail(*error);
    auto backup = write_backup_snapshot(state, stop);
    if (!backup) {
        // A stop means the program is closing: the last good backup and its record stand.
        if (!stop.requested()) record_backup_error(state, backup.message());
        return std::move(backup).failure();
    }
    finish_backup_run(state, *backup);
    return path_text(*backup);
}

void record_backup_error(const DatabaseState& state, std::string_view message) {
    if (state.open_error()) return;
    write_backup_setting(state, "backup_last_error",
                         std::string(utf8_prefix(message, kBackupErrorCharacters)));
}

Status prune_backups(const std::filesystem::path& database_path, std::size_t keep,
                     const std::optional<std::filesystem::path>& protected_path) {
    auto folder = storage::database_folder(database_path);
    if (!folder) return fail(storage::kFolderUnavailableText);
    auto backups = *folder / storage::kBackupsFolderName;
    if (!storage::path_exists(backups)) return done();
    std::error_code error;
    auto entries = collect_prune_entries(backups, error);
    if (error) return fail("Could not list database backups: " + error.message());
    sort_backup_entries(entries);
    // Counts like the mirror pruning, except that a skipped protected file still counts. With keep
    // 90 and 92 backups, and the protected one oldest, only the second oldest goes, which leaves
    // 91.
    for (std::size_t i = 0; i + keep < entries.size(); ++i) {
        // A clock set back can sort the newest copy among the oldest; it stays all the same.
        if (protected_path && entries[i].path == *protected_path) continue;
        if (auto removed = remove_file(entries[i].path); !removed) {
            return fail("Could not remove an expired database backup: " + removed.message());
        }
    }
    return done();
}

Status copy_backup_to_mirror(const std::filesystem::path& backup,
                             const std::filesystem::path& mirror_folder) {
    if (!is_folder(mirror_folder)) {
        return fail(
            "the second backup folder is not available (is the drive connected, and is it the "
            "same one you chose?)");
    }
    if (!backup.has_filename()) return fail("the backup has no file name");
    std::string name = backup.filename().string();
    // The leading dot and ".partial" keep the copy out of is_mirror_backup_file_name until the
    // rename gives it the backup's own name.
    auto partial = mirror_folder / ("." + name + ".partial");
    if (auto copied = copy_into_mirror(backup, partial, mirror_folder / name); !copied) {
        (void)::unlink(partial.c_str());
        // Measured once the part-written copy is gone, so the room it took counts as free.
        std::error_code error;
        auto size = std::filesystem::file_size(backup, error);
        // When the backup's size cannot be read, the copy's own message is returned unchanged.
        if (error) return copied;
        return fail(mirror_copy_failure_text(copied.message(), size, free_bytes(mirror_folder)));
    }
    // Pruning runs only after a successful copy, so a failed run removes none of the drive's older
    // copies.
    return prune_mirror(mirror_folder);
}

void remove_unfinished_mirror_copies(const DatabaseState& state) {
    if (state.open_error()) return;
    auto mirror_dir = read_app_setting(state, "backup_mirror_dir");
    if (!mirror_dir || mirror_dir->empty()) return;
    std::error_code error;
    std::filesystem::directory_iterator entries(mirror_backup_folder(state, *mirror_dir), error);
    if (error) return;
    // Walks a copy of the iterator; any listing error just ends the sweep.
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        if (!is_unfinished_mirror_copy_name(it->path().filename().string())) continue;
        std::error_code kind;
        // symlink_status does not follow links, so a link with a matching name is left alone, as
        // is any entry whose type cannot be read.
        if (it->symlink_status(kind).type() != std::filesystem::file_type::regular || kind) {
            continue;
        }
        (void)::unlink(it->path().c_str());
    }
}

std::string mirror_copy_failure_text(const std::string& message, std::uintmax_t backup_bytes,
                                     std::optional<std::uintmax_t> free_bytes) {
    // A 50,000,000-byte backup with 20,000,000 bytes free reads "the backup needs 50.0 MB, and
    // 20.0 MB is free there". When free space is unknown or large enough, the system's message
    // stands.
    if (!free_bytes || *free_bytes >= backup_bytes) return message;
    return "could not copy the backup: the second backup drive is full (the backup needs " +
           megabytes_text(backup_bytes) + ", and " + megabytes_text(*free_bytes) +
           " is free there)";
}

bool last_backup_is_recent(const DatabaseState& state, std::chrono::nanoseconds max_age) {
    auto stored = read_app_setting(state, "backup_last_at");
    if (!stored || stored->empty()) return false;
    auto at = parse_rfc3339(*stored);
    if (!at) return false;
    // A stored time in the future gives a negative difference, which lies below any positive
    // max_age.
    return clock_now() - *at < max_age;
}

std::string mirror_folder_name(std::string_view device_id) {
    std::string suffix;
    for (char c : device_id) {
        // Keeps at most eight letters and digits and skips everything else, so "3f2a-91c0-77"
        // gives the suffix "3f2a91c0".
        if (suffix.size() == 8) break;
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (letter || (c >= '0' && c <= '9')) suffix += c;
    }
    return "Tavoline-backups-" + suffix;
}

std::filesystem::path mirror_backup_folder(const DatabaseState& state,
                                           const std::filesystem::path& folder) {
    // The device identifier is read on each call, so every caller joins the same subfolder name
    // while that setting stays unchanged.
    return folder / mirror_folder_name(read_app_setting(state, "device_id").value_or(""));
}

}  // namespace tavoline
