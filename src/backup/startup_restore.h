#pragma once
// Taking up at start a restore that the previous run staged: an interrupted exchange is finished
// first, then a staged file is checked and installed under the restore journal, or set aside when
// it fails its checks. Runs while the instance lock is held and before any pool is open.

#include <filesystem>
#include <optional>
#include <string>

#include "support/result.h"

namespace tavoline {

// The step the start-up preparation runs: removes what an ended staging left behind, then
// `apply_staged_restore`.
Result<std::optional<std::string>> take_up_staged_restore(
    const std::filesystem::path& database_path);

// Nothing to report, a notice while the database stays usable, or an error after which the
// database must not be opened. An installed restore is not announced.
Result<std::optional<std::string>> apply_staged_restore(const std::filesystem::path& database_path);

Result<std::optional<std::string>> finish_interrupted_restore(
    const std::filesystem::path& database_path);
Result<std::optional<std::string>> install_staged_restore(
    const std::filesystem::path& database_path);
// A validated copy of the live database in the backups folder, published by a rename.
Result<std::filesystem::path> write_recovery_snapshot(const std::filesystem::path& database_path);
// Empties the write-ahead log into the file; a checkpoint that reports busy is tried again for a
// few seconds before it counts as a failure.
Status checkpoint_database_wal(const std::filesystem::path& database_path);
// Moves the live database's "-wal" and "-shm" files beside the recovery snapshot.
Status preserve_sidecars(const std::filesystem::path& database_path,
                         const std::optional<std::filesystem::path>& snapshot);

// Deletes the work and ready copies of a staging that ended with the program, and the engine's
// journal, log and shared-memory files beside them.
void remove_restore_leftovers(const std::filesystem::path& database_path);

}  // namespace tavoline
