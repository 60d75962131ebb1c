/*
 * Prepares the file system around the database before SQLite opens it: it resolves the path and
 * its folder, creates missing folders as owner-only, strips group and other access from an
 * existing database file, and takes an exclusive non-blocking flock on the lock file in that
 * folder. The returned InstanceLock owns the lock's descriptor, so the lock lasts until that
 * object is destroyed. sync_file and sync_directory both open the path and fsync it, and
 * create_private_directories syncs the parent after each folder it creates. Failures come back as
 * Status text built from strerror.
 */
#include "storage/database_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "support/unique_fd.h"

namespace tavoline::storage {

std::string system_error_text(int error_number) {
    return std::strerror(error_number);
}

std::filesystem::path absolute_database_path(const std::filesystem::path& path) {
    if (path.is_absolute()) return path;
    std::error_code error;
    auto current = std::filesystem::current_path(error);
    // When the current directory cannot be read, the relative path is returned unchanged rather
    // than reported as an error.
    if (error) return path;
    return current / path;
}

std::optional<std::filesystem::path> database_folder(const std::filesystem::path& database_path) {
    // For "/", there is no relative part, so the result is none. For a bare "laundry.db", the
    // parent is an empty path, which callers must handle.
    if (!database_path.has_relative_path()) return std::nullopt;  // empty, or only a root
    return database_path.parent_path();
}

std::filesystem::path staged_restore_path(const std::filesystem::path& database_path) {
    auto folder = database_folder(database_path);
    // For example, "laundry.db" has an empty folder and "/" has none, and both give
    // "./laundry.restore.pending.db".
    std::filesystem::path base = folder && !folder->empty() ? *folder : ".";
    return base / kStagedRestoreFileName;
}

bool path_exists(const std::filesystem::path& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

Status create_private_directories(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> missing;
    // Walks upward and collects each missing level, deepest first. The break stops at a root,
    // whose parent is itself. For "/a/b/c" with only "/a" present, this collects c, then b.
    for (auto step = folder; !step.empty() && !path_exists(step); step = step.parent_path()) {
        missing.push_back(step);
        if (step == step.parent_path()) break;
    }
    // Creates the levels in reverse, so each parent exists before its child (b before c). EEXIST
    // is accepted, so a folder that appears between the check and mkdir does not fail the call. A
    // failed directory sync is ignored.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), 0700) != 0 && errno != EEXIST) {
            return fail(system_error_text(errno));
        }
        if (auto parent = it->parent_path(); !parent.empty()) (void)sync_directory(parent);
    }
    struct stat info;
    // path_exists accepts anything, so the final stat confirms that the path is a folder and not,
    // for example, an existing regular file.
    if (::stat(folder.c_str(), &info) != 0) return fail(system_error_text(errno));
    if (!S_ISDIR(info.st_mode)) return fail(system_error_text(ENOTDIR));
    return done();
}

Status check_database_file(const std::filesystem::path& database_path) {
    // O_NONBLOCK keeps the open from waiting when the path is a FIFO.
    UniqueFd existing(::open(database_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    if (!existing) {
        // A dangling link makes open fail with ENOENT while lstat still finds the link itself.
        // Every other open failure passes here and is left for the pool.
        if (errno == ENOENT && ::lstat(database_path.c_str(), &info) == 0 &&
            S_ISLNK(info.st_mode)) {
            return fail("The local database file " + database_path.string() +
                        " is a symbolic link to a file that does not exist. Remove the link or "
                        "put back the file it points to, then open the program again.");
        }
        return done();
    }
    // Only a regular file owned by the effective user with some group or other bits is changed.
    // For example, mode 0644 becomes 0600. A failed fchmod is ignored.
    if (::fstat(existing.get(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid() && (info.st_mode & 077) != 0) {
        (void)::fchmod(existing.get(), info.st_mode & 0700);
    }
    return done();
}

Result<std::unique_ptr<InstanceLock>> lock_database_instance(
    const std::filesystem::path& database_path) {
    auto folder = database_folder(database_path);
    if (!folder) return fail(kFolderUnavailableText);
    auto lock_path = *folder / kLockFileName;
    UniqueFd fd(::open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd) {
        return fail("Could not open the database instance lock: " + system_error_text(errno));
    }
    // flock belongs to the open file description, so a second open of the file fails too, also
    // inside this process.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        // errno is saved before any string building can change it.
        int error = errno;
        if (error == EWOULDBLOCK)
            return fail("Another Tavoline POS instance is using this database.");
        return fail("Could not acquire the database instance lock: " + system_error_text(error));
    }
    return std::make_unique<InstanceLock>(std::move(fd));
}

namespace {

Status sync_opened(const std::filesystem::path& path, int flags) {
    UniqueFd fd(::open(path.c_str(), flags | O_CLOEXEC));
    if (!fd) return fail(system_error_text(errno));
    if (::fsync(fd.get()) != 0) return fail(system_error_text(errno));
    return done();
}

}  // namespace

Status sync_file(const std::filesystem::path& path) {
    return sync_opened(path, O_RDONLY);
}

Status sync_directory(const std::filesystem::path& folder) {
    return sync_opened(folder, O_RDONLY | O_DIRECTORY);
}

}  // namespace tavoline::storage
