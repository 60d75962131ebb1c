#include "storage/snapshots.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <thread>
#include <vector>

#include "storage/database_files.h"
#include "storage/database_integrity.h"
#include "support/clock.h"
#include "support/unique_fd.h"

namespace tavoline::storage {
namespace {

std::atomic<std::uint64_t> g_sequence{0};

constexpr int kRenameRetries = 600;
constexpr std::chrono::milliseconds kRenameRetryWait{50};

Status rename_once(const std::filesystem::path& source, const std::filesystem::path& target,
                   int& error) {
    if (std::rename(source.c_str(), target.c_str()) == 0) return done();
    error = errno;
    return fail(system_error_text(error));
}

// A snapshot is copied this many pages (of usually 4 KiB) at a time.
constexpr int kPagesPerStep = 1024;
constexpr std::chrono::milliseconds kPauseBetweenSteps{1};

// Undoes whatever the copy left open on the source: its read transaction.
struct ReadSnapshot {
    Connection& source;
    bool open = false;
    ~ReadSnapshot() {
        if (open) (void)source.execute("ROLLBACK");
    }
};

Status snapshot_failure(const std::string& cause) {
    return fail("Could not create a consistent SQLite snapshot: " + cause);
}

// Moves a file back where it came from; used only to undo, so its failure is not reported.
void move_back(const std::filesystem::path& from, const std::filesystem::path& to) {
    (void)rename_with_retry(from, to);
}

}  // namespace

Result<std::filesystem::path> unique_database_path(const std::filesystem::path& folder,
                                                   std::string_view prefix,
                                                   std::string_view extension) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto now = clock_now().time_since_epoch().count();
        if (now < 0) return fail("System clock is unavailable: the clock reads a time before 1970");
        std::uint64_t sequence = g_sequence.fetch_add(1);
        std::string name = std::string(prefix) + "-" + std::to_string(now) + "-" +
                           std::to_string(::getpid()) + "-" + std::to_string(sequence) + "." +
                           std::string(extension);
        auto candidate = folder / name;
        if (!path_exists(candidate)) return candidate;
    }
    return fail("Could not choose a unique temporary database path.");
}

Result<std::filesystem::path> backup_file_path(const std::filesystem::path& database_path,
                                               std::string_view prefix) {
    auto folder = database_folder(database_path);
    if (!folder) return fail(kFolderUnavailableText);
    auto backups = *folder / kBackupsFolderName;
    if (auto created = create_private_directories(backups); !created) {
        return fail("Could not create the backup directory: " + created.message());
    }
    return unique_database_path(backups, prefix, "db");
}

std::filesystem::path partial_path(const std::filesystem::path& target) {
    return sidecar_path(target, ".partial");
}

std::filesystem::path sidecar_path(const std::filesystem::path& path, std::string_view suffix) {
    return std::filesystem::path(path.string() + std::string(suffix));
}

Status vacuum_into(Connection& connection, const std::filesystem::path& target) {
    // SQLite accepts an empty file as the target; creating it here first keeps the copy owner-only
    // and makes "already there" a single atomic test.
    if (UniqueFd created(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
        !created) {
        if (errno == EEXIST) return fail("The database snapshot target already exists.");
        return fail("Could not create a consistent SQLite snapshot: " + system_error_text(errno));
    }
    if (auto copied = connection.execute("VACUUM INTO ?", {target.string()}); !copied) {
        return fail("Could not create a consistent SQLite snapshot: " + copied.message());
    }
    return done();
}

Status copy_in_steps(Connection& connection, const std::filesystem::path& target,
                     const StopRequest& stop, CopyPace pace) {
    UniqueFd created(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (!created) {
        if (errno == EEXIST) return fail("The database snapshot target already exists.");
        return snapshot_failure(system_error_text(errno));
    }
    // One read transaction over every step: each copies the same committed state, whatever the
    // counter commits meanwhile.
    ReadSnapshot snapshot{connection};
    if (!connection.in_transaction()) {
        if (auto begun = connection.execute("BEGIN"); !begun) {
            return snapshot_failure(begun.message());
        }
        snapshot.open = true;
        if (auto read = connection.execute("SELECT COUNT(*) FROM sqlite_master"); !read) {
            return snapshot_failure(read.message());
        }
    }
    ConnectionSettings settings;
    settings.path = target.string();
    auto copy = Connection::open(settings);
    if (!copy) return snapshot_failure(copy.message());
    // The copy is synced once it is whole and thrown away if the program stops first, so it
    // needs no journal; a small cache makes each step reach the file before the step's sync.
    if (auto quick = (*copy)->execute_script(
            "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=64;");
        !quick) {
        return snapshot_failure(quick.message());
    }
    sqlite3_backup* backup =
        sqlite3_backup_init((*copy)->handle(), "main", connection.handle(), "main");
    if (!backup) return snapshot_failure(sqlite3_errmsg((*copy)->handle()));
    int rc = SQLITE_OK;
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (stop.requested()) {
            sqlite3_backup_finish(backup);
            return fail(kCopyStoppedText);
        }
        bool alone = pace == CopyPace::alone;
        rc = sqlite3_backup_step(backup, alone ? -1 : kPagesPerStep);
        // Each step's pages go to the disk before the next step: a commit of the counter syncs
        // its log, and the file system may make that sync wait until every page written before
        // it is on the disk too. Written out a step at a time, that is never more than one step.
        // Only the data is waited for here; the one full sync of the file comes at the end.
        if (!alone && ::sync_file_range(created.get(), 0, 0,
                                        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE |
                                            SYNC_FILE_RANGE_WAIT_AFTER) != 0) {
            sqlite3_backup_finish(backup);
            return snapshot_failure(system_error_text(errno));
        }
        if (stop.after_step) stop.after_step();
        if (rc != SQLITE_DONE) std::this_thread::sleep_for(kPauseBetweenSteps);
    }
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE) return snapshot_failure(sqlite3_errstr(rc));
    // The pages carry the source's journal mode; a snapshot is a single file, like the ones the
    // engine's own copy writes.
    auto mode = (*copy)->query_first("PRAGMA journal_mode=DELETE");
    if (!mode) return snapshot_failure(mode.message());
    return done();
}

Status sync_database_file(const std::filesystem::path& path) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
    if (!fd || ::fsync(fd.get()) != 0) {
        return fail("Could not sync database file " + path.string() + ": " +
                    system_error_text(errno));
    }
    return done();
}

Status rename_with_retry(const std::filesystem::path& source, const std::filesystem::path& target) {
    if (auto synced = sync_file(source); !synced) return synced;
    int error = 0;
    Status renamed = rename_once(source, target, error);
    // A file another process keeps busy may free up shortly; anything else will not.
    for (int retry = 0; !renamed && error == EBUSY && retry < kRenameRetries; ++retry) {
        std::this_thread::sleep_for(kRenameRetryWait);
        renamed = rename_once(source, target, error);
    }
    if (!renamed) return renamed;
    auto target_folder =
        target.parent_path().empty() ? std::filesystem::path(".") : target.parent_path();
    auto source_folder =
        source.parent_path().empty() ? std::filesystem::path(".") : source.parent_path();
    if (auto synced = sync_directory(target_folder); !synced) return synced;
    if (source_folder != target_folder) return sync_directory(source_folder);
    return done();
}

Status require_database_directory(const std::filesystem::path& path) {
    if (!database_folder(path)) return fail(kFolderUnavailableText);
    return done();
}

Status write_database_snapshot(Connection& connection, const std::filesystem::path& target,
                               const StopRequest& stop, CopyPace pace) {
    auto partial = partial_path(target);
    Status written = [&]() -> Status {
        if (auto copied = copy_in_steps(connection, partial, stop, pace); !copied) return copied;
        if (stop.requested()) return fail(kCopyStoppedText);
        if (auto synced = sync_database_file(partial); !synced) return synced;
        auto valid = validate_database_file(partial, WholeFileCheck::included, stop.token);
        // An interrupted check says nothing about the copy; either way it is not published.
        if (stop.requested()) return fail(kCopyStoppedText);
        if (!valid) return valid;
        if (auto moved = rename_with_retry(partial, target); !moved) {
            return fail("Could not finish the database snapshot: " + moved.message());
        }
        return require_database_directory(target);
    }();
    if (!written) (void)remove_temporary_database(partial);
    return written;
}

Status remove_temporary_database(const std::filesystem::path& path) {
    for (const auto& file : {path, sidecar_path(path, "-wal"), sidecar_path(path, "-shm")}) {
        if (!path_exists(file)) continue;
        if (::unlink(file.c_str()) != 0) {
            return fail("Could not remove a temporary database file: " + system_error_text(errno));
        }
    }
    return done();
}

namespace {

bool is_decimal(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The log, shared-memory file or journal that an engine connection may have left beside a copy
// cut short. Only beside a partial copy of this program's own naming: a user's file that merely
// ends the same way is not ours to delete.
bool is_partial_copy_companion(std::string_view name) {
    for (std::string_view companion : {"-wal", "-shm", "-journal"}) {
        if (!name.ends_with(companion)) continue;
        auto partial = name.substr(0, name.size() - companion.size());
        if (!partial.ends_with(".partial")) return false;
        return is_backups_folder_copy_name(partial.substr(0, partial.size() - 8));
    }
    return false;
}

bool is_regular_file(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    return entry.symlink_status(error).type() == std::filesystem::file_type::regular && !error;
}

}  // namespace

std::optional<std::string_view> unique_name_prefix(std::string_view name,
                                                   std::string_view extension) {
    if (name.size() <= extension.size() || !name.ends_with(extension) ||
        name[name.size() - extension.size() - 1] != '.') {
        return std::nullopt;
    }
    name.remove_suffix(extension.size() + 1);
    // The time, the process and the sequence, read from the right.
    for (int field = 0; field < 3; ++field) {
        auto hyphen = name.rfind('-');
        if (hyphen == std::string_view::npos || !is_decimal(name.substr(hyphen + 1))) {
            return std::nullopt;
        }
        name = name.substr(0, hyphen);
    }
    if (name.empty()) return std::nullopt;
    return name;
}

bool is_backups_folder_copy_name(std::string_view name) {
    auto prefix = unique_name_prefix(name, "db");
    if (!prefix) return false;
    if (*prefix == kBackupPrefix || *prefix == kRecoverySnapshotPrefix) return true;
    return prefix->starts_with(kPreUpgradePrefix) &&
           is_decimal(prefix->substr(kPreUpgradePrefix.size()));
}

void remove_partial_backups(const std::filesystem::path& database_path) {
    auto folder = database_folder(database_path);
    if (!folder) return;
    std::error_code error;
    std::filesystem::directory_iterator entries(*folder / kBackupsFolderName, error);
    if (error) return;
    for (auto it = entries; it != std::filesystem::directory_iterator(); it.increment(error)) {
        if (error) break;
        std::string name = it->path().filename().string();
        if (name.ends_with(".partial") ||
            (is_partial_copy_companion(name) && is_regular_file(*it))) {
            (void)::unlink(it->path().c_str());
        }
    }
}

Result<std::filesystem::path> set_aside_rejected_database(const std::filesystem::path& path) {
    auto folder = database_folder(path);
    if (!folder) return fail(kFolderUnavailableText);
    auto rejected = unique_database_path(*folder, "restore-rejected", "db");
    if (!rejected) return rejected;

    std::vector<std::pair<std::filesystem::path, std::filesystem::path>> moved;
    auto undo = [&] {
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) move_back(it->second, it->first);
    };
    for (std::string_view suffix : {"-wal", "-shm"}) {
        auto from = sidecar_path(path, suffix);
        if (!path_exists(from)) continue;
        auto to = sidecar_path(*rejected, suffix);
        if (auto renamed = rename_with_retry(from, to); !renamed) {
            undo();
            return fail("Could not preserve a rejected database sidecar: " + renamed.message());
        }
        moved.emplace_back(from, to);
    }
    if (auto renamed = rename_with_retry(path, *rejected); !renamed) {
        undo();
        return fail("Could not preserve the rejected database file: " + renamed.message());
    }
    if (auto folder_known = require_database_directory(path); !folder_known) {
        return std::move(folder_known).failure();
    }
    return rejected;
}

}  // namespace tavoline::storage
