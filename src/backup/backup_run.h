#pragma once
// One backup run: a consistent copy of the live database in the backups folder, the folder pruned
// to the newest 90, a copy in the administrator's mirror folder, and the outcome in three settings
// that the Backups screen and the bootstrap warning read.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "storage/database_state.h"
#include "storage/snapshots.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline {

inline constexpr std::size_t kBackupsKept = 90;
inline constexpr std::size_t kBackupErrorCharacters = 300;

// The full run. Fails only when no copy was made; pruning, the mirror copy and the settings never
// fail it. The answer is the new backup's path as text. A run stopped before its copy was
// published records nothing: the program is closing, and that is no failed backup.
Result<std::string> backup_database(const DatabaseState& state,
                                    const storage::StopRequest& stop = {});

// The copy alone: a new backup in the backups folder, taken in one read transaction on a
// read-only connection, so counter writes go on meanwhile. A caller that must keep writes out
// holds the writer itself while this runs. Records nothing; a failed or stopped copy leaves no
// file.
Result<std::filesystem::path> write_backup_snapshot(const DatabaseState& state,
                                                    const storage::StopRequest& stop = {});

// What follows a finished copy: pruning, the mirror copy, and the three settings.
void finish_backup_run(const DatabaseState& state, const std::filesystem::path& backup);

// Stores the first 300 characters of the message as `backup_last_error`; silent on any failure.
void record_backup_error(const DatabaseState& state, std::string_view message);

// Deletes the oldest backups beyond `keep`. The protected file is never deleted, though it still
// counts among the candidates.
Status prune_backups(const std::filesystem::path& database_path, std::size_t keep,
                     const std::optional<std::filesystem::path>& protected_path);

// Copies the backup into the mirror folder under its own name and prunes that folder; the
// message is written to follow "failed: ".
Status copy_backup_to_mirror(const std::filesystem::path& backup,
                             const std::filesystem::path& mirror_folder);

// Deletes the mirror copies a stopped program left unfinished in the mirror folder (names that
// `is_unfinished_mirror_copy_name` accepts, regular files only); nothing else there is touched.
// Only for the start, before the backup thread and the commands: nothing is copying then.
// Ignores every failure.
void remove_unfinished_mirror_copies(const DatabaseState& state);

// The message of a failed mirror copy as the shop reads it: when the drive holds less free space
// than the backup needs, that is the cause named, whatever error the system gave for it (a full
// drive often answers a plain input/output error). `free_bytes` is none when it is unknown.
std::string mirror_copy_failure_text(const std::string& message, std::uintmax_t backup_bytes,
                                     std::optional<std::uintmax_t> free_bytes);

// Whether `backup_last_at` lies less than `max_age` ago; a time in the future counts as recent,
// and a missing or unreadable one does not.
bool last_backup_is_recent(const DatabaseState& state, std::chrono::nanoseconds max_age);

// "Tavoline-backups-" and the first eight ASCII letters and digits of the device identifier.
std::string mirror_folder_name(std::string_view device_id);

// The chosen folder joined with the subfolder named after this installation.
std::filesystem::path mirror_backup_folder(const DatabaseState& state,
                                           const std::filesystem::path& folder);

// A path as the shop user reads it: bytes that are not UTF-8 become U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace tavoline
