/*
 * Tests `begin_counter_write` and `read_app_setting` against a database prepared in a temporary
 * folder. The fixture prepares laundry.db, stops each test if opening failed, and reaches the
 * writer `ConnectionPool` stored in the state's open result. A write leases that writer, runs
 * statements on its connection and keeps them only if `commit` is called before the write goes out
 * of scope. The tests cover commit versus drop, refusal while a restore is staged, one write
 * waiting for another, reading settings inside and outside a write, a WAL checkpoint racing a
 * write, and a state that never opened.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "storage/preparation.h"
#include "storage/write_gate.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline {
namespace {

using testing::integer;
using testing::TempFolder;

class WriteGate : public ::testing::Test {
  protected:
    // The initializer reads folder_, which is declared before state_ and so is already built;
    // state_ is destroyed before folder_.
    WriteGate() : state_(storage::prepare_database(folder_ / "laundry.db")) {}

    // Every test stops here if preparation failed, before writer() calls std::get, which would
    // throw on an open result that holds no DatabasePools.
    void SetUp() override { ASSERT_FALSE(state_.open_error()) << *state_.open_error(); }

    storage::ConnectionPool& writer() {
        return *std::get<DatabasePools>(state_.open_result).writer;
    }

    // Counts rows for a key through a lease on the writer pool. It is called only after the tests'
    // writes have left scope.
    std::int64_t settings_named(const std::string& key) {
        auto lease = writer().acquire();
        EXPECT_TRUE(lease) << lease.message();
        auto count =
            lease->get().query_integer("SELECT COUNT(*) FROM app_settings WHERE key=?", {key});
        return *count;
    }

    // Spins until the pool reports a blocked acquirer, so the second thread is known to be waiting
    // before the first commits. Without this, the first write could finish before the second
    // begins, and the ordering would go untested.
    void wait_for_waiter() {
        while (writer().waiting() == 0) std::this_thread::yield();
    }

    TempFolder folder_;
    DatabaseState state_;
};

// Two parameters, key and value; updated_at is a fixed literal.
constexpr const char* kInsert =
    "INSERT INTO app_settings (key, value, updated_at) VALUES (?, ?, 't')";

TEST_F(WriteGate, CommittedChangesStayAndDroppedOnesLeaveNoTrace) {
    {
        auto write = begin_counter_write(state_);
        ASSERT_TRUE(write) << write.message();
        ASSERT_TRUE(write->connection().execute(kInsert, {"kept", "1"}));
        ASSERT_TRUE(write->commit());
    }
    {
        auto write = begin_counter_write(state_);
        // The write is destroyed at the end of this block without commit, so its insert must not
        // persist.
        ASSERT_TRUE(write->connection().execute(kInsert, {"dropped", "1"}));
        // an early return: never committed
    }
    EXPECT_EQ(settings_named("kept"), 1);
    EXPECT_EQ(settings_named("dropped"), 0);
}

// A restore counts as staged through the in-memory flag, a pending file beside the database, or a
// directory at that path. Each case is refused with the same message, and the writer is left
// outside any transaction.
TEST_F(WriteGate, RefusesWhileARestoreIsStagedAndLeavesTheWriterFree) {
    struct Case {
        const char* name;
        bool flag;
        bool file;
        bool folder;
    };
    const Case cases[] = {
        {"a staged file left by an earlier run", false, true, false},
        {"a restore staged during this run, file gone", true, false, false},
        {"a folder of that name", false, false, true},
    };
    auto staged = folder_ / "laundry.restore.pending.db";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases one and three leave the flag false, so their refusal comes from the path alone.
        state_.restore_staged->store(c.flag);
        // The temporary ofstream writes and closes within this statement.
        if (c.file) std::ofstream(staged) << "staged";
        if (c.folder) std::filesystem::create_directory(staged);
        auto write = begin_counter_write(state_);
        ASSERT_FALSE(write);
        EXPECT_EQ(write.message(), "A restore is staged. Close and reopen the app before writing.");
        // The refused transaction went back at once: this thread can take the writer again.
        auto lease = writer().acquire();
        ASSERT_TRUE(lease) << lease.message();
        // Not in a transaction: the refused begin rolled back before returning the writer.
        EXPECT_FALSE(lease->get().in_transaction());
        lease->release();
        // remove_all clears either a file or a folder, so the next case starts from no staged
        // path.
        std::filesystem::remove_all(staged);
    }
    state_.restore_staged->store(false);
    // With the flag cleared and the path gone, a write begins again.
    EXPECT_TRUE(begin_counter_write(state_));
}

TEST_F(WriteGate, WritesRunOneAfterTheOther) {
    // -1 stays if the second thread never reached its query.
    std::int64_t seen_by_second = -1;
    std::thread second;
    {
        auto first = begin_counter_write(state_);
        ASSERT_TRUE(first);
        // An ASSERT inside the lambda returns only from the lambda, leaving seen_by_second at -1.
        second = std::thread([&] {
            auto write = begin_counter_write(state_);
            ASSERT_TRUE(write) << write.message();
            seen_by_second = *write->connection().query_integer(
                "SELECT COUNT(*) FROM app_settings WHERE key='first'");
        });
        wait_for_waiter();
        ASSERT_TRUE(first->connection().execute(kInsert, {"first", "1"}));
        ASSERT_TRUE(first->commit());
    }
    // Joined after the block, so the first write has already committed and released the writer
    // that the second was waiting for.
    second.join();
    EXPECT_EQ(seen_by_second, 1);
}

// The staged restore is checked again after the waiting write gets the writer, not only when it
// starts to wait.
TEST_F(WriteGate, AWriteThatWaitedWhileARestoreWasStagedIsRefused) {
    std::string second_answer;
    std::thread second;
    {
        auto first = begin_counter_write(state_);
        ASSERT_TRUE(first);
        second = std::thread([&] {
            auto write = begin_counter_write(state_);
            second_answer = write ? std::string("began") : write.message();
        });
        wait_for_waiter();
        // The restore is staged while the second write waits for the connection.
        state_.restore_staged->store(true);
        ASSERT_TRUE(first->commit());
    }
    second.join();
    EXPECT_EQ(second_answer, "A restore is staged. Close and reopen the app before writing.");
}

TEST_F(WriteGate, SettingsReadTellsEmptyFromMissing) {
    {
        auto write = begin_counter_write(state_);
        ASSERT_TRUE(write->connection().execute(kInsert, {"blank", ""}));
        ASSERT_TRUE(write->commit());
    }
    // An empty stored value reads as "", and a missing key reads as std::nullopt. shop_name holds
    // "Tavoline" straight after preparation.
    EXPECT_EQ(read_app_setting(state_, "blank"), std::optional<std::string>(""));
    EXPECT_EQ(read_app_setting(state_, "absent"), std::nullopt);
    EXPECT_EQ(read_app_setting(state_, "shop_name"), std::optional<std::string>("Tavoline"));
}

// Inside a write, the write's own connection sees its change; the read on the state answers at
// once with the last committed value, and never asks for the writer this task holds.
TEST_F(WriteGate, SettingsReadOutsideAWriteSeesTheLastCommitWithoutWaiting) {
    {
        auto write = begin_counter_write(state_);
        ASSERT_TRUE(write->connection().execute(kInsert, {"pending", "yes"}));
        EXPECT_EQ(read_app_setting(write->connection(), "pending"),
                  std::optional<std::string>("yes"));
        EXPECT_EQ(read_app_setting(state_, "pending"), std::nullopt);
        ASSERT_TRUE(write->commit());
    }
    EXPECT_EQ(read_app_setting(state_, "pending"), std::optional<std::string>("yes"));
    // The pool recorded no attempt by this thread to acquire the writer it already held.
    EXPECT_EQ(writer().self_waits_refused(), 0u);
}

// A write holds the file's write lock from its start: an emptying of the log by another
// connection meanwhile waits for it instead of ending the snapshot the write has read from,
// which would refuse the write's first change.
TEST_F(WriteGate, AnEmptyingOfTheLogCannotCutIntoAWrite) {
    {
        auto write = begin_counter_write(state_);
        ASSERT_TRUE(write->connection().execute(kInsert, {"first", "1"}));
        ASSERT_TRUE(write->commit());
    }
    storage::ConnectionSettings settings;
    settings.path = (folder_ / "laundry.db").string();
    // A zero busy timeout makes contention return SQLITE_BUSY at once instead of waiting.
    settings.busy_timeout = std::chrono::milliseconds(0);
    auto other = storage::Connection::open(settings);
    ASSERT_TRUE(other) << other.message();
    // Every page copied and no reader in the log: the write below reads from the file alone.
    ASSERT_EQ(sqlite3_wal_checkpoint_v2((*other)->handle(), "main", SQLITE_CHECKPOINT_PASSIVE,
                                        nullptr, nullptr),
              SQLITE_OK);

    auto write = begin_counter_write(state_);
    ASSERT_TRUE(write);
    EXPECT_EQ(read_app_setting(write->connection(), "first"), std::optional<std::string>("1"));
    // A TRUNCATE checkpoint needs the database's write lock. The open write holds it, so with no
    // busy timeout the checkpoint fails with SQLITE_BUSY.
    EXPECT_EQ(sqlite3_wal_checkpoint_v2((*other)->handle(), "main", SQLITE_CHECKPOINT_TRUNCATE,
                                        nullptr, nullptr),
              SQLITE_BUSY);
    // The insert succeeding shows that the checkpoint attempt left the write's snapshot intact.
    auto changed = write->connection().execute(kInsert, {"second", "2"});
    EXPECT_TRUE(changed) << changed.message();
    EXPECT_TRUE(write->commit());
}

// An unavailable state prefixes its reason with "Could not find the local database directory: "
// when a write is refused, and every setting reads as absent.
TEST(WriteGateUnavailable, AnswersTheOpenErrorAndReadsNothing) {
    DatabaseState state = DatabaseState::unavailable("the home folder of this user is not known");
    EXPECT_EQ(begin_counter_write(state).message(),
              "Could not find the local database directory: the home folder of this user is not "
              "known");
    EXPECT_EQ(read_app_setting(state, "shop_name"), std::nullopt);
}

}  // namespace
}  // namespace tavoline
