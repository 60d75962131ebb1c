/*
 * Checks the connection pool's lending rules. Waiters are served first come, first served, and a
 * wait gives up at the acquire limit. Retired connections reopen with the pool's settings, and a
 * connection returned mid-transaction is rolled back. A thread asking twice is refused rather than
 * left waiting on itself, and close() waits for lent connections before refusing everyone. The
 * open helpers are checked too: a read-only pool never creates a file, a writable one creates an
 * owner-only empty database, write-ahead logging stays recorded in the file, and a non-database
 * file fails at open.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "storage/connection_pool.h"
#include "storage/transaction.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::storage {
namespace {

using testing::TempFolder;

// Opens with create_if_missing, so each test starts on a new file inside its own temporary folder.
std::shared_ptr<ConnectionPool> pool_on(const std::filesystem::path& path, std::uint32_t size,
                                        PoolTimeouts timeouts) {
    PoolSettings settings;
    settings.connection.path = path.string();
    settings.connection.create_if_missing = true;
    settings.max_connections = size;
    settings.timeouts = timeouts;
    auto pool = ConnectionPool::open(settings);
    EXPECT_TRUE(pool) << pool.message();
    return *pool;
}

// Spins until that many threads are blocked in acquire. Tests use it to fix the order in which
// waiters joined the queue.
void wait_for_waiters(ConnectionPool& pool, std::size_t count) {
    while (pool.waiting() < count) std::this_thread::yield();
}

TEST(ConnectionPool, ServesWaitersInTheOrderTheyAsked) {
    TempFolder folder;
    // One connection, so every other acquire has to wait while it is held.
    auto pool = pool_on(folder / "order.db", 1, {});
    auto held = pool->acquire();
    ASSERT_TRUE(held);

    std::mutex mutex;
    std::vector<int> served;
    std::vector<std::thread> threads;
    for (int i = 0; i < 3; ++i) {
        threads.emplace_back([&, i] {
            auto lease = pool->acquire();
            ASSERT_TRUE(lease) << lease.message();
            std::lock_guard lock(mutex);
            served.push_back(i);
        });
        // The next thread is started only once this one is queued, so thread 0 asks first, then 1,
        // then 2. Without this the arrival order would be left to the scheduler.
        wait_for_waiters(*pool, static_cast<std::size_t>(i) + 1);
    }
    // Hands the only connection to the first waiter. Each thread's lease goes back when its lambda
    // returns, passing the connection along the queue.
    held->release();
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(served, (std::vector<int>{0, 1, 2}));
}

TEST(ConnectionPool, GivesUpWaitingAtTheAcquireLimit) {
    TempFolder folder;
    PoolTimeouts timeouts;
    timeouts.acquire = std::chrono::milliseconds(20);
    auto pool = pool_on(folder / "limit.db", 1, timeouts);
    auto held = pool->acquire();
    ASSERT_TRUE(held);
    std::string message;
    // Asked from another thread: from the holding thread the acquire would be refused at once as a
    // self-wait instead of timing out.
    std::thread other([&] { message = pool->acquire().message(); });
    other.join();
    EXPECT_EQ(message, "timed out after 20 ms waiting for a free database connection");
    // The timed-out waiter has left the queue, and the connection is still lendable once it is
    // released.
    EXPECT_EQ(pool->waiting(), 0u);
    held->release();
    EXPECT_TRUE(pool->acquire());
}

TEST(ConnectionPool, WaitsThirtySecondsUnlessTold) {
    EXPECT_EQ(PoolTimeouts{}.acquire, std::chrono::seconds(30));
    EXPECT_EQ(PoolTimeouts{}.idle, std::chrono::seconds(600));
    EXPECT_EQ(PoolTimeouts{}.lifetime, std::chrono::seconds(1800));
}

TEST(ConnectionPool, RecycledConnectionsKeepTheirSettings) {
    TempFolder folder;
    PoolTimeouts timeouts;
    timeouts.lifetime = std::chrono::milliseconds(0);  // every connection retires when returned
    auto pool = pool_on(folder / "recycle.db", 1, timeouts);
    {
        auto lease = pool->acquire();
        ASSERT_TRUE(lease);
        // A temporary table lives only as long as its connection.
        ASSERT_TRUE(lease->get().execute("CREATE TEMP TABLE marker (a)"));
        ASSERT_TRUE(lease->get().execute("PRAGMA foreign_keys = OFF"));
    }
    // With a zero lifetime this is a newly opened connection. The vanished temp table proves it;
    // foreign_keys back at 1 and busy_timeout at 5000 show the pool reapplies its settings on open
    // instead of keeping a borrower's changes.
    auto lease = pool->acquire();
    ASSERT_TRUE(lease);
    EXPECT_EQ(*lease->get().query_integer("SELECT COUNT(*) FROM temp.sqlite_master"), 0);
    EXPECT_EQ(*lease->get().query_integer("PRAGMA foreign_keys"), 1);
    EXPECT_EQ(*lease->get().query_integer("PRAGMA busy_timeout"), 5000);
}

// Covers both ways of leaving a transaction open: a Transaction dropped uncommitted, and a raw
// BEGIN on a bare lease. Neither row survives.
TEST(ConnectionPool, ADroppedTransactionRollsBackBeforeTheNextBorrower) {
    TempFolder folder;
    auto pool = pool_on(folder / "rollback.db", 1, {});
    {
        auto lease = pool->acquire();
        ASSERT_TRUE(lease->get().execute("CREATE TABLE t (a)"));
    }
    {
        // The Transaction takes over the lease and is dropped at the end of this block without
        // commit.
        auto transaction = Transaction::begin(*pool->acquire());
        ASSERT_TRUE(transaction);
        ASSERT_TRUE(transaction->connection().execute("INSERT INTO t VALUES (1)"));
    }
    {
        auto lease = *pool->acquire();
        ASSERT_TRUE(lease->execute("BEGIN"));
        ASSERT_TRUE(lease->execute("INSERT INTO t VALUES (2)"));
        // released with its transaction open
    }
    auto lease = pool->acquire();
    EXPECT_FALSE(lease->get().in_transaction());
    EXPECT_EQ(*lease->get().query_integer("SELECT COUNT(*) FROM t"), 0);
}

// With a pool of one, the second acquire on the same thread could never be served, so it fails
// immediately and is counted.
TEST(ConnectionPool, RefusesAThreadThatWouldWaitForItsOwnConnection) {
    TempFolder folder;
    auto pool = pool_on(folder / "self.db", 1, {});
    auto held = pool->acquire();
    ASSERT_TRUE(held);
    auto again = pool->acquire();
    ASSERT_FALSE(again);
    EXPECT_EQ(again.message(),
              "this task already holds a connection of this pool and would wait for itself");
    EXPECT_EQ(pool->self_waits_refused(), 1u);
}

TEST(ConnectionPool, CloseWaitsForLentConnectionsAndRefusesNewBorrowers) {
    TempFolder folder;
    auto pool = pool_on(folder / "close.db", 1, {});
    std::atomic<bool> closed{false};
    auto lease = pool->acquire();
    std::thread closer([&] {
        pool->close();
        closed = true;
    });
    // Until close() has begun, this thread's acquire is refused for holding the only connection.
    while (pool->acquire().message() != "the connection pool is closed") std::this_thread::yield();
    // close() has not returned, because the lease is still out.
    EXPECT_FALSE(closed);
    // Returning the last lent connection lets close() finish. After that every acquire, from any
    // thread, gets the closed message.
    lease->release();
    closer.join();
    EXPECT_TRUE(closed);
    EXPECT_EQ(pool->acquire().message(), "the connection pool is closed");
}

TEST(OpenPools, ReadOnlyPoolNeverCreatesTheFile) {
    TempFolder folder;
    auto missing = folder / "missing.db";
    auto pool = open_read_only_pool(missing.string(), 4);
    ASSERT_FALSE(pool);
    EXPECT_EQ(pool.message(),
              "Could not open the read-only local database: unable to open database file");
    EXPECT_FALSE(std::filesystem::exists(missing));
}

TEST(OpenPools, WritablePoolCreatesAnOwnerOnlyEmptyDatabase) {
    TempFolder folder;
    auto path = folder / "new.db";
    auto pool = open_writable_pool(path.string(), 1, true);
    ASSERT_TRUE(pool) << pool.message();
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // Masks to the permission bits: owner read and write only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto lease = (*pool)->acquire();
    EXPECT_EQ(*lease->get().query_integer("SELECT COUNT(*) FROM sqlite_master"), 0);
}

// The first open switches the file to WAL. Opening later with write_ahead_log false leaves that
// mode in place rather than switching it back.
TEST(OpenPools, WithoutWriteAheadLoggingTheFileKeepsItsJournalMode) {
    TempFolder folder;
    auto path = folder / "wal.db";
    {
        auto wal = open_writable_pool(path.string(), 1, true);
        ASSERT_TRUE(wal);
        (*wal)->close();
    }
    auto plain = open_writable_pool(path.string(), 1, false);
    ASSERT_TRUE(plain);
    auto lease = (*plain)->acquire();
    auto mode = lease->get().query_first("PRAGMA journal_mode");
    EXPECT_EQ(*(*mode)->text("journal_mode"), "wal");
}

TEST(OpenPools, AFileThatIsNotADatabaseIsReportedAtOnce) {
    TempFolder folder;
    auto path = folder / "text.db";
    // Text about a page long, so the engine reads a header that is not a database header; the
    // failure comes from opening the pool, not from a later query.
    std::FILE* file = std::fopen(path.c_str(), "w");
    std::fputs("this is not a database, only some text that fills a page or so.", file);
    std::fclose(file);
    auto pool = open_writable_pool(path.string(), 1, false);
    ASSERT_FALSE(pool);
    EXPECT_EQ(pool.message(), "Could not open the writable local database: file is not a database");
}

}  // namespace
}  // namespace tavoline::storage
