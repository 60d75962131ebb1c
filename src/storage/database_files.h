#pragma once
// The files in and beside the database folder, and the instance lock that keeps a second running
// copy of the program away from a database that one copy already uses.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/result.h"
#include "support/unique_fd.h"

namespace tavoline::storage {

inline constexpr const char* kDatabaseFileName = "laundry.db";
inline constexpr const char* kLockFileName = "laundry.lock";
inline constexpr const char* kStagedRestoreFileName = "laundry.restore.pending.db";
inline constexpr const char* kBackupsFolderName = "backups";
inline constexpr const char* kFolderUnavailableText =
    "The local database directory is unavailable.";

// The held lock on `laundry.lock`. The lock lasts as long as this object; the program keeps it for
// the life of the process.
class InstanceLock {
  public:
    explicit InstanceLock(UniqueFd fd) : fd_(std::move(fd)) {}

  private:
    UniqueFd fd_;
};

// Joined to the current directory when relative; nothing else is resolved. Never fails.
std::filesystem::path absolute_database_path(const std::filesystem::path& path);

// The folder that holds the database; none when the path is only a root (or empty).
std::optional<std::filesystem::path> database_folder(const std::filesystem::path& database_path);

// `laundry.restore.pending.db` beside the database, in "." when the path has no folder.
std::filesystem::path staged_restore_path(const std::filesystem::path& database_path);

// Whether the file system can report metadata for the path (a file, a folder, anything).
bool path_exists(const std::filesystem::path& path);

// Creates the folder and every missing parent, each owner-only.
Status create_private_directories(const std::filesystem::path& folder);

// Checks the database path before SQLite opens it. A symbolic link to nothing is refused: SQLite
// would create the link's target itself, wherever it points, readable by others. An existing file
// loses any access of others, as the file the pool creates never has it (SQLite gives the "-wal",
// "-shm" and journal files the database's mode). Anything else is left for the pool to report.
Status check_database_file(const std::filesystem::path& database_path);

Result<std::unique_ptr<InstanceLock>> lock_database_instance(
    const std::filesystem::path& database_path);

// Forces a file's data to disk.
Status sync_file(const std::filesystem::path& path);
// Forces a folder's entries (a rename, a new or deleted file) to disk.
Status sync_directory(const std::filesystem::path& folder);

// The operating system's description of an error number.
std::string system_error_text(int error_number);

}  // namespace tavoline::storage
