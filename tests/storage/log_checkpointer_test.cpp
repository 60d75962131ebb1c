#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "storage/connection_pool.h"
#include "storage/log_checkpointer.h"
#include "storage/snapshots.h"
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

// Saves go on while reads overlap without end, one always beginning before the last one ends, as
// a busy counter's screens and reports do: the writer never finds the log free of readers to start
// it afresh. The log is emptied all the same once it is long, and its file ends small.
TEST(LogCheckpointer, TheLogStaysBoundedWhileReadsOverlapWithoutEnd) {
    TempFolder folder;
    const auto path = folder / "shop.db";
    constexpr std::int64_t kLongLog = 200;  // pages; the program's own bound is far larger
    ConnectionSettings settings;
    settings.path = path.string();
    settings.create_if_missing = true;
    settings.write_ahead_log = true;
    settings.checkpointer = std::make_shared<LogCheckpointer>(path.string(), kLongLog);
    auto writer = Connection::open(settings);
    ASSERT_TRUE(writer) << writer.message();
    exec(**writer, "PRAGMA synchronous = OFF");  // a fixture need not survive a power cut
    exec(**writer, "CREATE TABLE blobs(id INTEGER PRIMARY KEY, body BLOB)");
    const auto page = static_cast<std::uintmax_t>(testing::integer(**writer, "PRAGMA page_size"));

    std::atomic<bool> stop{false};
    std::thread reads([&] {
        ConnectionSettings read_only;
        read_only.path = path.string();
        read_only.read_only = true;
        auto first = Connection::open(read_only);
        auto second = Connection::open(read_only);
        ASSERT_TRUE(first && second);
        auto begin = [](Connection& connection) {
            exec(connection, "BEGIN");
            ASSERT_TRUE(connection.query_integer("SELECT COUNT(*) FROM blobs"));
        };
        Connection* older = first->get();
        Connection* newer = second->get();
        begin(*older);
        while (!stop) {
            begin(*newer);
            exec(*older, "ROLLBACK");
            std::swap(older, newer);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        exec(*older, "ROLLBACK");
    });
    // About 2,000 pages in all, ten times the long log.
    for (int save = 0; save < 400; ++save) {
        exec(**writer, "INSERT INTO blobs(body) VALUES(zeroblob(20000))");
    }

    // The reads keep overlapping; the log file comes down below one long log.
    const auto log = sidecar_path(path, "-wal");
    const auto bound = static_cast<std::uintmax_t>(kLongLog) * (page + 24) + 32;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::filesystem::file_size(log) > bound && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LE(std::filesystem::file_size(log), bound);
    stop = true;
    reads.join();
    EXPECT_EQ(testing::integer(**writer, "SELECT COUNT(*) FROM blobs"), 400);
}

}  // namespace
}  // namespace tavoline::storage
