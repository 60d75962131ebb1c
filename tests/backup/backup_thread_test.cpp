/*
 * Tests the background backup thread on a fixture database: how a pass starts, how closing the
 * registry stops it at each point, and what starting it clears from a mirror folder. Each test
 * either runs backup_thread_main inside a jthread handed to AppRegistry::keep_running, or calls
 * start_backup_thread on a registry that manages the fixture's state. It then closes the registry
 * under within_a_minute, so a hang aborts the run instead of stalling it. Afterwards the tests
 * read the backups folder and the backup_last_at and backup_last_error settings to check that a
 * stopped pass leaves no partial file and records no error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "backup/backup_fixture.h"
#include "backup/backup_run.h"
#include "backup/backup_thread.h"
#include "dispatch/app_registry.h"
#include "storage/database_integrity.h"

namespace tavoline {
namespace {

using storage::StopRequest;
using testing::BackupDatabase;

// The tests store this as the last backup time and later expect it back unchanged, which shows
// that a pass cut short never recorded itself.
constexpr const char* kEarlierBackupAt = "2024-12-12T08:00:00+00:00";

// A guard against a thread that never ends: the run stops with a message instead of hanging.
void within_a_minute(const char* what, std::function<void()> work) {
    // The worker and this frame share the promise, and the worker sets it only after work() has
    // returned.
    auto finished = std::make_shared<std::promise<void>>();
    auto ended = finished->get_future();
    std::thread worker([work = std::move(work), finished] {
        work();
        finished->set_value();
    });
    // Aborting instead of returning matters here: returning would destroy a still-joinable
    // std::thread, and joining would block on the hung work.
    if (ended.wait_for(std::chrono::minutes(1)) != std::future_status::ready) {
        std::fprintf(stderr, "%s did not end within a minute\n", what);
        std::abort();
    }
    // The worker has already set the promise at this point, so the join only waits for it to exit.
    worker.join();
}

// Returns once the stop is requested.
void wait_for_stop(const std::stop_token& token) {
    std::mutex mutex;
    std::condition_variable_any never;
    std::unique_lock lock(mutex);
    // The predicate is always false, so the stoppable wait of condition_variable_any can end only
    // when a stop is requested on the token. Nothing ever notifies this local condition variable.
    never.wait(lock, token, [] { return false; });
}

// Adds to BackupDatabase the helpers these tests need: filling the database, handing its state to
// a registry without ownership, and counting partial backup files.
class BackupThread : public BackupDatabase {
  protected:
    // Some twelve megabytes: a copy of several steps.
    void fill_several_copy_steps() {
        // There are 3000 rows, each with 2000 random bytes stored as hex, which is 4000
        // characters, so about 3000 × 4000 = 12,000,000 bytes of values.
        exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
            "INSERT INTO app_settings(key,value,updated_at) "
            "SELECT 'bulk-'||i,hex(randomblob(2000)),'t' FROM n");
    }

    // The fixture's state as the registry holds it; the fixture outlives the registry.
    std::shared_ptr<const DatabaseState> registered_state() {
        // This uses the aliasing constructor with an empty owner. The pointer points at state_ but
        // owns nothing, so when the registry drops it the fixture member is never deleted.
        return std::shared_ptr<const DatabaseState>(std::shared_ptr<const DatabaseState>(),
                                                    &state_);
    }

    std::size_t partial_files() const {
        std::size_t found = 0;
        // The bool from ends_with adds 0 or 1, so this counts the names in the backups folder that
        // end in .partial.
        for (const auto& name : names_in(backups())) found += name.ends_with(".partial");
        return found;
    }
};

TEST_F(BackupThread, ClosingMidCopyLeavesNoTraceOfThePassAndKeepsTheEarlierBackup) {
    fill_several_copy_steps();
    // The earlier backup is taken first so the later checks can show that the interrupted pass
    // neither removed nor damaged it.
    auto earlier = backup_database(state_);
    ASSERT_TRUE(earlier) << earlier.message();
    // Old enough that the thread begins with a pass.
    exec("UPDATE app_settings SET value='" + std::string(kEarlierBackupAt) +
         "' WHERE key='backup_last_at'");
    const auto before = names_in(backups());

    std::promise<void> copying;
    // steps counts the calls of the stop callback. The worker writes it, and the test reads it
    // only after close() has joined that thread.
    int steps = 0;
    AppRegistry registry;
    registry.keep_running(std::jthread([&](std::stop_token token) {
        // This test's callback counts the calls and holds the first one until the stop, so the
        // copy pauses with a single step written.
        StopRequest stop{token, [&] {
                             // The first step is on the disk; the copy goes no further until the
                             // program closes.
                             if (++steps > 1) return;
                             // Signals the test thread that the copy has begun, then blocks until
                             // a stop is requested on this jthread's token, which the test expects
                             // close() to do.
                             copying.set_value();
                             wait_for_stop(token);
                         }};
        backup_thread_main(state_, std::chrono::hours(1), stop);
    }));
    ASSERT_EQ(copying.get_future().wait_for(std::chrono::minutes(1)), std::future_status::ready);
    // With the copy held after its first step, exactly one .partial file sits in the backups
    // folder.
    EXPECT_EQ(partial_files(), 1u);
    within_a_minute("closing", [&] { registry.close(); });

    // The callback ran only once, so after the stop the copy took no further step.
    EXPECT_EQ(steps, 1);
    // The same names as before: the partial file was removed and no new backup appeared.
    EXPECT_EQ(names_in(backups()), before);
    EXPECT_EQ(setting("backup_last_at"), kEarlierBackupAt);
    EXPECT_EQ(setting("backup_last_error"), "");
    EXPECT_TRUE(storage::validate_database_file(*earlier));
}

TEST_F(BackupThread, ClosingWhileTheThreadWaitsForItsNextPassEndsIt) {
    FixedClock clock(SystemTime(std::chrono::seconds(1733990400)));
    exec("INSERT INTO app_settings(key,value,updated_at) VALUES('backup_last_at','" +
         std::string(kEarlierBackupAt) + "','t')");
    AppRegistry registry;
    // The registry gets the fixture's state without ownership, and start_backup_thread starts the
    // thread from it.
    registry.manage(registered_state());
    start_backup_thread(registry, std::chrono::hours(4));
    within_a_minute("closing", [&] { registry.close(); });
    // The clock and the stored time leave no pass due at start. The missing backups folder shows
    // that close ended the waiting thread before any pass ran.
    EXPECT_FALSE(std::filesystem::exists(backups()));
}

// A mirror copy cut short by a stopped program is removed as the thread starts; nothing else in
// the mirror folder is touched.
TEST_F(BackupThread, StartingRemovesTheMirrorCopiesAStoppedRunLeftUnfinished) {
    FixedClock clock(SystemTime(std::chrono::seconds(1733990400)));
    exec("INSERT INTO app_settings(key,value,updated_at) VALUES('backup_last_at','" +
         std::string(kEarlierBackupAt) + "','t')");
    testing::TempFolder mirror;
    exec("INSERT INTO app_settings(key,value,updated_at) VALUES('backup_mirror_dir','" +
         mirror.path().string() + "','t')");
    // The thread's subfolder in the mirror is named from the device_id setting by
    // mirror_folder_name.
    auto sub = mirror / mirror_folder_name(setting("device_id"));
    std::filesystem::create_directories(sub);
    // These names are expected to be removed when the thread starts.
    const char* leftovers[] = {".laundry-1733990400123456700-41-0.db.partial",
                               ".laundry-1-2-3.db.partial"};
    // Each name differs from the leftover pattern in one way: no leading dot, a non-numeric part,
    // another prefix, a -wal suffix, no .partial at all, or an unrelated file. All of them must
    // survive.
    const char* kept[] = {"laundry-1-2-3.db",
                          ".laundry-mine.db.partial",
                          "laundry-1-2-3.db.partial",
                          ".pre-upgrade-v4-1-2-3.db.partial",
                          ".laundry-1-2-3.db.partial-wal",
                          "notes.xlsx"};
    for (const char* name : leftovers) testing::touch(sub / name);
    for (const char* name : kept) testing::touch(sub / name);
    // A directory that carries a leftover's name must be left in place.
    std::filesystem::create_directory(sub / ".laundry-4-4-4.db.partial");
    testing::touch(mirror / "elsewhere");
    // A symlink that carries a leftover's name must also be left, and so must its target outside
    // the subfolder.
    std::filesystem::create_symlink(mirror / "elsewhere", sub / ".laundry-5-5-5.db.partial");

    AppRegistry registry;
    registry.manage(registered_state());
    start_backup_thread(registry, std::chrono::hours(4));
    within_a_minute("closing", [&] { registry.close(); });

    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    // Only the two plain-file leftovers disappear. The directory and the symlink named like
    // leftovers stay, and sorting matches the order names_in returns.
    expected.insert(expected.end(), {".laundry-4-4-4.db.partial", ".laundry-5-5-5.db.partial"});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names_in(sub), expected);
    // The target still exists, so the symlink was not followed and its target not deleted.
    EXPECT_TRUE(std::filesystem::exists(mirror / "elsewhere"));
}

TEST_F(BackupThread, AStopRequestedBeforeThePassSkipsIt) {
    std::stop_source stopping;
    stopping.request_stop();
    // The callback is empty because the token is already stopped before any call.
    const StopRequest stop{stopping.get_token(), {}};
    struct Case {
        const char* name;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"one pass", [&] { backup_pass(state_, stop); }},
        {"the thread without an interval", [&] { backup_thread_main(state_, std::nullopt, stop); }},
        {"the thread with an interval",
         [&] { backup_thread_main(state_, std::chrono::hours(4), stop); }},
    };
    // All cases reuse one fixture database, so each case also shows that the earlier ones left
    // nothing behind.
    for (const auto& c : cases) {
        within_a_minute(c.name, c.run);
        EXPECT_FALSE(std::filesystem::exists(backups())) << c.name;
        EXPECT_EQ(setting("backup_last_at"), "<none>") << c.name;
        EXPECT_EQ(setting("backup_last_error"), "<none>") << c.name;
    }
}

// Closed at an unknown moment of the start's first backup: the backup is either whole, valid and
// recorded, or not there at all, and no failure is recorded either way.
TEST_F(BackupThread, ClosingDuringTheFirstBackupLeavesAWholeBackupOrNone) {
    fill_several_copy_steps();
    AppRegistry registry;
    registry.manage(registered_state());
    start_backup_thread(registry, std::chrono::hours(4));
    within_a_minute("closing", [&] { registry.close(); });

    EXPECT_EQ(partial_files(), 0u);
    auto error = setting("backup_last_error");
    EXPECT_TRUE(error == "<none>" || error.empty()) << error;
    auto names = names_in(backups());
    // The close can leave one of two outcomes: no backup and no recorded time, or exactly one
    // valid backup with a recorded time.
    if (names.empty()) {
        EXPECT_EQ(setting("backup_last_at"), "<none>");
    } else {
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(storage::validate_database_file(backups() / names.front()));
        EXPECT_NE(setting("backup_last_at"), "<none>");
    }
}

}  // namespace
}  // namespace tavoline
