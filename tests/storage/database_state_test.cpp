/*
 * Checks DatabaseState. The unavailable form carries the host's reason, and restore_pending is
 * true from either the shared staged flag or a staged file beside the database. A relative path is
 * looked up in the current folder. A cloned staging context carries the path, source, writer pool
 * and lock state. The local directory is the database's folder, and clearing a counter session
 * twice is harmless.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/preparation.h"
#include "testing/temp_folder.h"

namespace tavoline {
namespace {

using testing::TempFolder;

// The host's reason gets a fixed prefix, and the same text appears in the status. An unavailable
// state holds no instance lock and shows no notice.
TEST(DatabaseState, TheUnavailableFormCarriesTheHostsReason) {
    DatabaseState state = DatabaseState::unavailable("no home folder");
    EXPECT_EQ(require_database(state).message(),
              "Could not find the local database directory: no home folder");
    DatabaseStatus status = snapshot_database_status(state);
    EXPECT_EQ(status.open_error, "Could not find the local database directory: no home folder");
    EXPECT_FALSE(status.notice);
    EXPECT_FALSE(state.instance_lock);
}

TEST(DatabaseState, RestorePendingFollowsTheFlagOrElseTheFile) {
    TempFolder folder;
    DatabaseState state = storage::prepare_database(folder / "laundry.db");
    auto staged = folder / "laundry.restore.pending.db";
    EXPECT_FALSE(snapshot_database_status(state).restore_pending);

    // A staged file left by any earlier run makes a restore pending until it is removed.
    std::ofstream(staged) << "left by an earlier run";
    EXPECT_TRUE(snapshot_database_status(state).restore_pending);
    std::filesystem::remove(staged);
    EXPECT_FALSE(snapshot_database_status(state).restore_pending);

    // Staged through a context made from the state: the same flag, seen by every later reader.
    RestoreStagingContext context = clone_database_state(state, "/media/usb/backup.db");
    // The context shares the state's flag, so setting it shows as pending with no file present.
    context.restore_staged->store(true);
    EXPECT_TRUE(snapshot_database_status(state).restore_pending);
}

TEST(DatabaseState, APathWithoutAFolderLooksInTheCurrentFolder) {
    TempFolder folder;
    auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    DatabaseState state = DatabaseState::unavailable("test");
    state.database_path = "laundry.db";
    std::ofstream("laundry.restore.pending.db") << "staged";
    bool pending = snapshot_database_status(state).restore_pending;
    // The current folder is put back before the expectation, so nothing after this point runs
    // inside the temporary folder.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(pending);
}

TEST(DatabaseState, CloneCarriesWhatRestoreStagingNeeds) {
    TempFolder folder;
    DatabaseState open = storage::prepare_database(folder / "laundry.db");
    RestoreStagingContext context = clone_database_state(open, "/media/usb/backup.db");
    EXPECT_EQ(context.database_path, folder / "laundry.db");
    EXPECT_EQ(context.source_path, "/media/usb/backup.db");
    EXPECT_FALSE(context.open_error);
    EXPECT_FALSE(context.acting_administrator);
    EXPECT_EQ(context.writer_pool, require_database(open)->writer);
    EXPECT_TRUE(context.instance_lock_held);

    // The first state still holds the instance lock, so this second preparation fails to open. Its
    // clone carries that error, no writer pool and no lock.
    DatabaseState refused = storage::prepare_database(folder / "laundry.db");
    RestoreStagingContext second = clone_database_state(refused, "x");
    EXPECT_EQ(second.open_error, "Another Tavoline POS instance is using this database.");
    EXPECT_FALSE(second.writer_pool);
    EXPECT_FALSE(second.instance_lock_held);
}

TEST(DatabaseState, LocalDirectoryIsTheFolderOfTheDatabase) {
    DatabaseState state = DatabaseState::unavailable("test");
    state.database_path = "/data/com.tavoline.pos/laundry.db";
    EXPECT_EQ(*local_database_directory(state), std::filesystem::path("/data/com.tavoline.pos"));
    // "/" has no parent folder, so there is no directory to report.
    state.database_path = "/";
    EXPECT_EQ(local_database_directory(state).message(),
              "The local database directory is unavailable.");
}

TEST(CounterSession, ClearingTwiceLeavesItEmpty) {
    CounterSession session;
    clear_counter_session(session);
    clear_counter_session(session);
    EXPECT_FALSE(session.account());
}

}  // namespace
}  // namespace tavoline
