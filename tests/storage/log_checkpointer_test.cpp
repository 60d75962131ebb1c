#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "storage/connection_pool.h"
#include "storage/transaction.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::storage {
namespace {

using testing::exec;
using testing::TempFolder;

// More than the log holds before a copy is due: one blob of about 1,300 pages.
constexpr const char* kLargeRow = "INSERT INTO blobs(body) VALUES(zeroblob(5000000))";

// Waits, without any commit meanwhile, until the database file (not its log) holds at least
// `bytes`; false when it never does.
bool file_grows_to(const std::filesystem::path& path, std::uintmax_t bytes) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::filesystem::file_size(path) < bytes) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::shared_ptr<ConnectionPool> logged_pool(const std::filesystem::path& path) {
    auto pool = open_writable_pool(path.string(), 1, /*write_ahead_log=*/true);
    EXPECT_TRUE(pool) << pool.message();
    auto lease = (*pool)->acquire();
    exec(lease->get(), "CREATE TABLE blobs(id INTEGER PRIMARY KEY, body BLOB)");
    return *pool;
}

TEST(LogCheckpointer, PagesHeldBackByAnOpenSnapshotReachTheFileOnceItCloses) {
    TempFolder folder;
    auto path = folder / "shop.db";
    auto writer = logged_pool(path);
    auto readers = open_read_only_pool(path.string(), 1);
    ASSERT_TRUE(readers) << readers.message();
    const auto before = std::filesystem::file_size(path);
    {
        auto reader = (*readers)->acquire();
        ASSERT_TRUE(reader);
        auto snapshot = Transaction::begin(std::move(*reader));
        ASSERT_TRUE(snapshot);
        ASSERT_TRUE(snapshot->connection().query_integer("SELECT COUNT(*) FROM blobs"));
        {
            auto lease = writer->acquire();
            exec(lease->get(), kLargeRow);
        }
        // The report's snapshot still needs the file as it was.
        EXPECT_EQ(std::filesystem::file_size(path), before);
        EXPECT_EQ(*snapshot->connection().query_integer("SELECT COUNT(*) FROM blobs"), 0);
    }
    // No commit follows: the copy that the snapshot held back is made all the same.
    EXPECT_TRUE(file_grows_to(path, before + 5000000));
}

TEST(LogCheckpointer, EveryCommitOfTheWriterIsSyncedToTheLog) {
    TempFolder folder;
    auto writer = logged_pool(folder / "shop.db");
    auto lease = writer->acquire();
    EXPECT_EQ(*lease->get().query_integer("PRAGMA synchronous"), 2);  // FULL
}

}  // namespace
}  // namespace tavoline::storage
