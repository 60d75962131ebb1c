#pragma once
// Self-contained copies of the live database and the file moves around them: unique names in the
// backups folder, a consistent copy written under a ".partial" name, synced, validated and then
// published by a rename, and the clean-up of what a failed or interrupted copy leaves behind.

#include <filesystem>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

#include "storage/sqlite_connection.h"

namespace tavoline::storage {

// A request to end a long copy before it is whole: read before each step of the copy, and it
// interrupts the check of a finished copy. `after_step` runs after each step of the copy, so a
// test can stop it at a known point. The default never stops.
struct StopRequest {
    std::stop_token token;
    std::function<void()> after_step;

    bool requested() const { return token.stop_requested(); }
};

// What a copy that was stopped answers; a stop is not a fault of the copy.
inline constexpr const char* kCopyStoppedText = "The copy was stopped before it was complete.";

// prefix-<unix nanoseconds>-<process id>-<sequence>.<extension> in the folder, not yet taken. The
// sequence is one counter for the whole process, so two copies started in the same nanosecond
// still get different names.
Result<std::filesystem::path> unique_database_path(const std::filesystem::path& folder,
                                                   std::string_view prefix,
                                                   std::string_view extension);

// The prefixes of the copies written into the backups folder: the backups, the recovery snapshots
// taken as a restore is applied, and the pre-upgrade snapshots (followed by the schema version).
inline constexpr std::string_view kBackupPrefix = "laundry";
inline constexpr std::string_view kRecoverySnapshotPrefix = "laundry-recovery";
inline constexpr std::string_view kPreUpgradePrefix = "pre-upgrade-v";

// The prefix of a name `unique_database_path` gives with that extension (the text before
// "-<digits>-<digits>-<digits>.<extension>"); none for a name of any other shape.
std::optional<std::string_view> unique_name_prefix(std::string_view name,
                                                   std::string_view extension);

// Whether the name is one this program gives a copy in the backups folder: a backup, a recovery
// snapshot or a pre-upgrade snapshot.
bool is_backups_folder_copy_name(std::string_view name);

// A unique ".db" path in the backups folder beside the database; creates the folder.
Result<std::filesystem::path> backup_file_path(const std::filesystem::path& database_path,
                                               std::string_view prefix);

std::filesystem::path partial_path(const std::filesystem::path& target);
// The path's text followed by the suffix ("-wal", "-shm").
std::filesystem::path sidecar_path(const std::filesystem::path& path, std::string_view suffix);

// How a copy shares the disk. Beside the counter's writes it goes a few hundred pages at a time,
// each step on the disk before the next; a copy that runs alone (at start-up, before anything else
// may write) is written in one go and synced once at its end.
enum class CopyPace { beside_writers, alone };

// A transaction-consistent copy of the connection's database, written log included.
Status vacuum_into(Connection& connection, const std::filesystem::path& target);
// The same copy, page for page, a few hundred pages at a time with a pause between: each step
// is on the disk before the next begins, so a sync of the counter's own writes never waits for
// the whole copy. The connection's database is read, never changed, and never locked against
// writers when it uses write-ahead logging. A stop leaves the target part-written for the caller
// to remove.
Status copy_in_steps(Connection& connection, const std::filesystem::path& target,
                     const StopRequest& stop = {}, CopyPace pace = CopyPace::beside_writers);
Status sync_database_file(const std::filesystem::path& path);
// Publishes the source under the target name, replacing it; the file and its folder are synced so
// the new name survives a power cut. The error is the system's own text.
Status rename_with_retry(const std::filesystem::path& source, const std::filesystem::path& target);
Status require_database_directory(const std::filesystem::path& path);

// Copy, sync, validate, publish. The connection stays with the caller, which holds it throughout;
// the connected database is never changed. A failure or a stop leaves no partial file behind and
// nothing under the target name.
Status write_database_snapshot(Connection& connection, const std::filesystem::path& target,
                               const StopRequest& stop = {},
                               CopyPace pace = CopyPace::beside_writers);

// Removes the file, then its "-wal" and "-shm" companions, each only when present.
Status remove_temporary_database(const std::filesystem::path& path);

// Deletes the unfinished copies in the backups folder: every name ending ".partial", and the
// "-wal", "-shm" and "-journal" files the engine may have left beside a partial copy of this
// program's own naming, only where they are regular files. Ignores every failure.
void remove_partial_backups(const std::filesystem::path& database_path);

// Moves a rejected database file and its companions to a new "restore-rejected" name beside it,
// and answers that name.
Result<std::filesystem::path> set_aside_rejected_database(const std::filesystem::path& path);

}  // namespace tavoline::storage
