/*
 * Tests the startup step that installs a staged restore. It finds "<name>.restore.pending.db"
 * beside the live database, validates it, moves it into place and keeps the old data as a recovery
 * snapshot under "backups". remove_restore_leftovers deletes only numbered staging files. Each
 * test builds labelled databases in a temporary folder, then checks labels, files found by prefix,
 * and whether the restore journal is gone. The crash test forks a child that sets a step observer,
 * which exits the process after the nth file operation. The parent then runs startup again and
 * checks that a valid database exists and the old data survives.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <set>

#include "backup/labelled_databases.h"
#include "backup/restore_journal.h"
#include "backup/startup_restore.h"
#include "storage/database_integrity.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline {
namespace {

using testing::build_database;
using testing::label_of;
using testing::labelled_database;
using testing::TempFolder;

// Returns the entries of the folder whose names start with the prefix and end in ".db", so
// "-journal", "-wal" and "-shm" sidecars are skipped. The error_code overload turns a missing
// folder, such as "backups" before any snapshot, into an empty list instead of an exception.
std::vector<std::filesystem::path> files_with_prefix(const std::filesystem::path& folder,
                                                     const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        auto name = entry.path().filename().string();
        if (name.starts_with(prefix) && name.ends_with(".db")) found.push_back(entry.path());
    }
    return found;
}

// With no pending file, startup succeeds with an empty notice and does not even create the backups
// folder.
TEST(ApplyStagedRestore, NothingStagedTouchesNothing) {
    TempFolder folder;
    labelled_database(folder / "laundry.db", "old");
    auto applied = take_up_staged_restore(folder / "laundry.db");
    ASSERT_TRUE(applied) << applied.message();
    EXPECT_FALSE(*applied);
    EXPECT_FALSE(std::filesystem::exists(folder / "backups"));
}

TEST(ApplyStagedRestore, InstallsAValidStagedFileAndKeepsARecoverySnapshot) {
    TempFolder folder;
    labelled_database(folder / "laundry.db", "old");
    labelled_database(folder / "laundry.restore.pending.db", "new");
    // A stray work file is planted first; the prefix checks below show the install clears it along
    // with the journal.
    testing::build_database(folder / "laundry-restore-work-1-1-0.db", 11);
    auto applied = take_up_staged_restore(folder / "laundry.db");
    ASSERT_TRUE(applied) << applied.message();
    // A clean install carries no notice for the user, so the inner value is false even though the
    // database changed.
    EXPECT_FALSE(*applied);
    EXPECT_EQ(label_of(folder / "laundry.db"), "new");
    auto snapshots = files_with_prefix(folder / "backups", "laundry-recovery-");
    // Exactly one recovery snapshot is made, and it holds the pre-install data.
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(label_of(snapshots[0]), "old");
    EXPECT_TRUE(files_with_prefix(folder.path(), "restore-original-").empty());
    EXPECT_TRUE(files_with_prefix(folder.path(), "laundry-restore-").empty());
    EXPECT_FALSE(std::filesystem::exists(folder / kRestoreJournalName));
}

// Only numbered staging files of the form "laundry-restore-work|ready-<n>-<n>-<n>.db" and their
// -journal, -wal and -shm sidecars are removed, even a sidecar whose .db is absent.
// "work-notes.txt" survives because it lacks the number triple. "other-1.db" survives because
// "other" is neither work nor ready. "4-1-3.db-journal.txt" survives because of its extra suffix.
// The pending file and its journal are kept as well.
TEST(ApplyStagedRestore, ClearsOnlyWhatStagingsLeftBehind) {
    TempFolder folder;
    const std::set<std::string> leftovers{
        "laundry-restore-work-1-1-0.db", "laundry-restore-work-1-1-0.db-journal",
        "laundry-restore-ready-2-1-1.db-wal", "laundry-restore-ready-2-1-1.db-shm",
        "laundry-restore-work-3-1-2.db-journal"};
    const std::set<std::string> kept{"laundry.db",
                                     "laundry.restore.pending.db",
                                     "laundry.restore.pending.db-journal",
                                     "laundry-restore-work-notes.txt",
                                     "laundry-restore-other-1.db",
                                     "laundry-restore-work-4-1-3.db-journal.txt"};
    // One byte is enough to make each file exist; the contents play no part.
    for (const auto& name : leftovers) std::ofstream(folder / name) << "x";
    for (const auto& name : kept) std::ofstream(folder / name) << "x";
    remove_restore_leftovers(folder / "laundry.db");
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        left.insert(entry.path().filename().string());
    }
    EXPECT_EQ(left, kept);
}

// A pending file that fails validation has two outcomes. With no live database, the start is
// refused and the bad file stays where it is. With a live database, the start goes on, moves the
// bad file to one "restore-rejected-*.db", returns a notice and leaves the live data alone.
TEST(ApplyStagedRestore, AnInvalidStagedFileIsSetAsideOrStopsTheStart) {
    TempFolder folder;
    std::ofstream(folder / "laundry.restore.pending.db") << "not a database";
    auto refused = apply_staged_restore(folder / "laundry.db");
    ASSERT_FALSE(refused);
    // rfind with position 0 can only match at the start, so comparing with 0 is a starts-with
    // check.
    EXPECT_EQ(refused.message().rfind("The staged restore failed validation and there is no "
                                      "original database to open.",
                                      0),
              0u);
    EXPECT_TRUE(std::filesystem::exists(folder / "laundry.restore.pending.db"));

    labelled_database(folder / "laundry.db", "old");
    auto noticed = apply_staged_restore(folder / "laundry.db");
    ASSERT_TRUE(noticed) << noticed.message();
    ASSERT_TRUE(*noticed);
    EXPECT_EQ(noticed->value().rfind("The staged database restore failed validation and was "
                                     "preserved at ",
                                     0),
              0u);
    EXPECT_EQ(files_with_prefix(folder.path(), "restore-rejected-").size(), 1u);
    EXPECT_EQ(label_of(folder / "laundry.db"), "old");
}

// A journal that is not valid JSON refuses the start twice in a row. This shows the refusal leaves
// the journal in place, so a later start still stops and the live database stays "old".
TEST(ApplyStagedRestore, AJournalThatDoesNotParseStopsEveryStart) {
    TempFolder folder;
    labelled_database(folder / "laundry.db", "old");
    labelled_database(folder / "laundry.restore.pending.db", "new");
    std::ofstream(folder / kRestoreJournalName) << "{";
    for (int start = 0; start < 2; ++start) {
        auto refused = apply_staged_restore(folder / "laundry.db");
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.message().rfind("The restore journal is invalid and was preserved: ", 0),
                  0u);
    }
    EXPECT_EQ(label_of(folder / "laundry.db"), "old");
}

// The child counts down one per observed file operation and calls _exit at zero. _exit skips
// destructors and atexit handlers, so nothing in the child tidies up after the simulated kill.
std::atomic<int> g_steps_left{0};
void stop_after_steps() {
    if (--g_steps_left == 0) ::_exit(0);
}

// A start killed after each file operation of the installation in turn, then started again:
// every time a valid database holds the old or the new data, and the old data survives somewhere.
TEST(ApplyStagedRestore, SurvivesBeingKilledAfterEveryFileOperation) {
    bool completed = false;
    // The stop point moves one step later on each pass until a child runs the whole install
    // without reaching it (exit 100). The cap of 39 steps is enforced by the final expectation.
    for (int stop_at = 1; stop_at < 40 && !completed; ++stop_at) {
        TempFolder folder;
        auto db = folder / "laundry.db";
        labelled_database(db, "old");
        labelled_database(folder / "laundry.restore.pending.db", "new");
        // The old file issued bill 8 today; the backup being restored stopped at 3.
        testing::with_connection(db, [](storage::Connection& c) {
            testing::exec(c, "INSERT INTO order_day_sequences VALUES ('20261214',9)");
        });
        testing::with_connection(folder / "laundry.restore.pending.db", [](storage::Connection& c) {
            testing::exec(c, "INSERT INTO order_day_sequences VALUES ('20261214',4)");
        });

        // Forking lets _exit end only the child, while the parent inspects the folder and
        // restarts.
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The counter and observer are set only in the child, so the parent's restart runs
            // unobserved to its end.
            g_steps_left = stop_at;
            set_restore_step_observer(stop_after_steps);
            auto applied = take_up_staged_restore(db);
            ::_exit(applied ? 100 : 101);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        int code = WEXITSTATUS(status);
        // Exit code 101 means the startup call itself failed before the chosen stop, which the
        // test treats as a real failure.
        ASSERT_NE(code, 101) << "the uninterrupted part failed at stop " << stop_at;
        // Code 100 means no stop was reached; this pass still runs its checks and then ends the
        // loop.
        completed = code == 100;

        // The restart must finish or undo whatever the killed child left behind, and succeed.
        auto restarted = take_up_staged_restore(db);
        ASSERT_TRUE(restarted) << "stop " << stop_at << ": " << restarted.message();
        ASSERT_TRUE(storage::validate_database_file(db)) << "stop " << stop_at;
        std::string now = label_of(db);
        EXPECT_TRUE(now == "old" || now == "new") << "stop " << stop_at << ": " << now;
        testing::with_connection(db, [&](storage::Connection& c) {
            EXPECT_EQ(testing::integer(c, "SELECT next_number FROM order_day_sequences"), 9)
                << "stop " << stop_at;
        });
        // The old data counts as kept if it is live, or sits in any "restore-original-" file, or
        // sits in a recovery snapshot that also validates, since a snapshot may have been half
        // written when the child died.
        bool old_kept = now == "old";
        for (const auto& original : files_with_prefix(folder.path(), "restore-original-")) {
            old_kept = old_kept || label_of(original) == "old";
        }
        for (const auto& snapshot : files_with_prefix(folder / "backups", "laundry-recovery-")) {
            old_kept = old_kept ||
                       (storage::validate_database_file(snapshot) && label_of(snapshot) == "old");
        }
        EXPECT_TRUE(old_kept) << "stop " << stop_at;
        // After every restart the journal is gone, so an interrupted install never leaves the next
        // start stuck.
        EXPECT_FALSE(std::filesystem::exists(folder / kRestoreJournalName)) << "stop " << stop_at;
    }
    EXPECT_TRUE(completed) << "the installation never ran to its end";
}

}  // namespace
}  // namespace tavoline
