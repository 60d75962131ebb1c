/*
 * Checks the file helpers around the database. The instance lock is an empty, owner-only
 * laundry.lock beside laundry.db; it refuses a second holder even within the same process and
 * reports folders or files it cannot use. The path helpers make relative paths absolute and place
 * a staged restore beside the database. Nested folders are created owner-only.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "storage/database_files.h"
#include "testing/temp_folder.h"

namespace tavoline::storage {
namespace {

using testing::TempFolder;

// Keeps only the permission bits, so results compare against values such as 0600.
mode_t mode_of(const std::filesystem::path& path) {
    struct stat info;
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 0777;
}

TEST(InstanceLock, ASecondLockFailsEvenInsideTheSameProcess) {
    TempFolder folder;
    auto database = folder / "laundry.db";
    auto first = lock_database_instance(database);
    ASSERT_TRUE(first) << first.message();
    auto second = lock_database_instance(database);
    ASSERT_FALSE(second);
    EXPECT_EQ(second.message(), "Another Tavoline POS instance is using this database.");

    // Releasing leaves the lock file on disk, and a new lock on it then succeeds.
    first->reset();  // the program ends
    EXPECT_TRUE(std::filesystem::exists(folder / "laundry.lock"));
    EXPECT_TRUE(lock_database_instance(database));
}

TEST(InstanceLock, TheLockFileIsEmptyAndOwnerOnly) {
    TempFolder folder;
    auto lock = lock_database_instance(folder / "laundry.db");
    ASSERT_TRUE(lock);
    EXPECT_EQ(std::filesystem::file_size(folder / "laundry.lock"), 0u);
    EXPECT_EQ(mode_of(folder / "laundry.lock"), 0600u);
}

TEST(InstanceLock, ReportsAFolderItCannotWriteTo) {
    // Runs only as a normal user, since the superuser could still write into the folder.
    if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes into read-only folders";
    TempFolder folder;
    // Read and execute only, so the lock file cannot be created.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0500), 0);
    auto lock = lock_database_instance(folder / "laundry.db");
    ASSERT_FALSE(lock);
    EXPECT_EQ(lock.message(), "Could not open the database instance lock: Permission denied");
}

TEST(InstanceLock, ReportsALockFileItCannotOpen) {
    TempFolder folder;
    // A folder where the lock file belongs makes opening it fail with the system's message.
    std::filesystem::create_directory(folder / "laundry.lock");
    auto lock = lock_database_instance(folder / "laundry.db");
    ASSERT_FALSE(lock);
    EXPECT_EQ(lock.message(), "Could not open the database instance lock: Is a directory");
}

// "/" has no parent folder to hold a lock file.
TEST(InstanceLock, APathWithoutAFolderHasNoLock) {
    auto lock = lock_database_instance("/");
    ASSERT_FALSE(lock);
    EXPECT_EQ(lock.message(), "The local database directory is unavailable.");
}

// The current folder is prefixed without resolving "..". An absolute path comes back unchanged.
TEST(DatabasePaths, RelativePathsJoinTheCurrentFolderAndNothingElse) {
    auto current = std::filesystem::current_path();
    EXPECT_EQ(absolute_database_path("data/../laundry.db"), current / "data/../laundry.db");
    EXPECT_EQ(absolute_database_path("/srv/../laundry.db"),
              std::filesystem::path("/srv/../laundry.db"));
}

// ".db" becomes ".restore.pending.db" in the same folder, and a bare file name gets "./" as its
// folder.
TEST(DatabasePaths, StagedRestoreSitsBesideTheDatabase) {
    EXPECT_EQ(staged_restore_path("/data/laundry.db"),
              std::filesystem::path("/data/laundry.restore.pending.db"));
    EXPECT_EQ(staged_restore_path("laundry.db"),
              std::filesystem::path("./laundry.restore.pending.db"));
}

// Each missing level is created with mode 0700. An existing folder counts as success, and an
// existing plain file at the path as failure.
TEST(DatabasePaths, NewFoldersAreOwnerOnly) {
    TempFolder folder;
    auto nested = folder / "a/b/c";
    ASSERT_TRUE(create_private_directories(nested));
    EXPECT_EQ(mode_of(folder / "a"), 0700u);
    EXPECT_EQ(mode_of(nested), 0700u);
    EXPECT_TRUE(create_private_directories(nested));  // already there

    std::FILE* file = std::fopen((folder / "plain").c_str(), "w");
    std::fclose(file);
    EXPECT_FALSE(create_private_directories(folder / "plain"));
}

}  // namespace
}  // namespace tavoline::storage
