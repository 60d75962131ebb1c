/*
 * Tests the backup run. It covers the file-name rules that decide what pruning and mirroring
 * touch, the mirror folder name, the full-drive message, and backup_database with its pruning,
 * mirroring, error recording, recency check, staged-restore skip and behaviour beside a counter
 * write. Fixture tests read their outcomes from app_settings and the backups folder. FixedClock
 * sets the time the recency check sees.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "backup/backup_fixture.h"
#include "backup/backup_listing.h"
#include "backup/backup_run.h"
#include "backup/backup_thread.h"
#include "storage/database_integrity.h"
#include "storage/write_gate.h"

namespace tavoline {
namespace {

using testing::BackupDatabase;
using testing::touch;

// In this table only the lowercase laundry-<n>-<n>-<n>.db form counts for pruning. Recovery
// backups are mirrored but never pruned. Pre-upgrade copies, partial files, other case and other
// names are neither pruned nor mirrored.
TEST(BackupNames, OnlyFinishedBackupsCountForPruningAndMirroring) {
    struct Case {
        const char* name;
        bool pruned;
        bool mirrored;
    };
    const Case cases[] = {
        {"laundry-1733990400123456700-41-0.db", true, true},
        {"laundry-recovery-1733990400123456700-41-0.db", false, true},
        {"pre-upgrade-v4-1733990400123456700-41-0.db", false, false},
        {"laundry-1733990400123456700-41-0.DB", false, false},
        {"laundry-1733990400123456700-41-0.db.partial", false, false},
        {".laundry-1733990400123456700-41-0.db.partial", false, false},
        {"notes.db", false, false},
        {"laundry-", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_backup_file_name(c.name), c.pruned) << c.name;
        EXPECT_EQ(is_mirror_backup_file_name(c.name), c.mirrored) << c.name;
    }
}

TEST(MirrorFolderName, TakesTheFirstEightLettersAndDigits) {
    // Characters other than letters and digits are dropped before the first eight are taken, and
    // case is kept: "3f2a-9B_c7…" gives 3f2a9Bc7. An empty id leaves only the prefix.
    EXPECT_EQ(mirror_folder_name("3f2a-9B_c7d1e5f0aa"), "Tavoline-backups-3f2a9Bc7");
    EXPECT_EQ(mirror_folder_name(""), "Tavoline-backups-");
    EXPECT_EQ(mirror_folder_name("a-b"), "Tavoline-backups-ab");
}

// The full-drive sentence replaces the system's text whenever the free space is below the backup's
// size. Sizes are shown in MB of 1,000,000 bytes with one decimal. Free space of 480,199,999
// rounds to the same 480.2 MB yet is still reported full. Equal or unknown free space keeps the
// system text.
TEST(MirrorCopyFailure, NamesAFullDriveWhateverTheSystemSaid) {
    const std::string io = "could not copy the backup: Input/output error";
    struct Case {
        std::uintmax_t backup;
        std::optional<std::uintmax_t> free;
        std::string message;
    };
    const Case cases[] = {
        {480'200'000, 12'000'000,
         "could not copy the backup: the second backup drive is full (the backup needs 480.2 MB, "
         "and 12.0 MB is free there)"},
        {480'200'000, 480'199'999,
         "could not copy the backup: the second backup drive is full (the backup needs 480.2 MB, "
         "and 480.2 MB is free there)"},
        {480'200'000, 480'200'000, io},  // room enough: the failure had another cause
        {480'200'000, std::nullopt, io},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(mirror_copy_failure_text(io, c.backup, c.free), c.message);
    }
}

class BackupRun : public BackupDatabase {};

// 90 existing backups plus the new one make 91. Pruning back to 90 removes the one whose name
// sorts first, the one ending in 010.
TEST_F(BackupRun, PruningKeepsNinetyAndLeavesEverythingElse) {
    std::filesystem::create_directories(backups());
    for (int i = 0; i < 90; ++i) {
        touch(backups() / ("laundry-10000000000000000" + std::to_string(10 + i) + "-1-0.db"));
    }
    // Names that fail is_backup_file_name are never deleted by pruning, whatever their age.
    const char* untouched[] = {"pre-upgrade-v4-1-1-0.db", "laundry-recovery-1-1-0.db",
                               "laundry-1-1-0.DB", "laundry-1-1-0.db.partial", "other.db"};
    for (const char* name : untouched) touch(backups() / name);

    auto made = backup_database(state_);
    ASSERT_TRUE(made) << made.message();
    auto names = names_in(backups());
    std::size_t counted = 0;
    for (const auto& name : names) counted += is_backup_file_name(name);
    EXPECT_EQ(counted, 90u);
    EXPECT_FALSE(std::filesystem::exists(backups() / "laundry-1000000000000000010-1-0.db"));
    for (const char* name : untouched) EXPECT_TRUE(std::filesystem::exists(backups() / name));
    // The new backup passes the same validation a database file must pass.
    EXPECT_TRUE(storage::validate_database_file(*made));
    EXPECT_EQ(setting("backup_mirror_status"), "");
    EXPECT_EQ(setting("backup_last_error"), "");
    EXPECT_NE(setting("backup_last_at"), "<none>");
}

// With a limit of 2, the unprotected name that sorts first (laundry-20) is removed. The protected
// laundry-1, which sorts before it, stays.
TEST_F(BackupRun, AProtectedBackupThatSortsFirstStaysAndCounts) {
    std::filesystem::create_directories(backups());
    for (int i = 0; i < 3; ++i) touch(backups() / ("laundry-2" + std::to_string(i) + "-1-0.db"));
    auto early = backups() / "laundry-1-1-0.db";
    touch(early);
    ASSERT_TRUE(prune_backups(folder_ / "laundry.db", 2, early));
    EXPECT_EQ(
        names_in(backups()),
        (std::vector<std::string>{"laundry-1-1-0.db", "laundry-21-1-0.db", "laundry-22-1-0.db"}));
}

// A missing mirror records a failed status in backup_mirror_status. The run itself succeeds, and
// backup_last_error stays empty.
TEST_F(BackupRun, AMissingMirrorFailsTheCopyNotTheRun) {
    exec("INSERT INTO app_settings(key,value,updated_at) VALUES('backup_mirror_dir','" +
         (folder_ / "gone").string() + "','t')");
    ASSERT_TRUE(backup_database(state_));
    EXPECT_EQ(setting("backup_mirror_status"),
              "failed: the second backup folder is not available (is the drive connected, and is "
              "it the same one you chose?)");
    EXPECT_EQ(setting("backup_last_error"), "");
}

TEST_F(BackupRun, AMirrorReceivesTheCopyUnderItsOwnName) {
    testing::TempFolder mirror;
    exec("INSERT INTO app_settings(key,value,updated_at) VALUES('backup_mirror_dir','" +
         mirror.path().string() + "','t')");
    // The test makes the per-device subfolder, and the copy lands there under the same file name
    // as the main backup.
    auto sub = mirror / mirror_folder_name(setting("device_id"));
    std::filesystem::create_directories(sub);
    auto made = backup_database(state_);
    ASSERT_TRUE(made) << made.message();
    EXPECT_EQ(setting("backup_mirror_status"), "ok");
    EXPECT_EQ(names_in(sub),
              std::vector<std::string>{std::filesystem::path(*made).filename().string()});
}

// The limit counts characters, not bytes. 400 ASCII bytes keep 300. 301 three-byte characters keep
// 300 of them, which is 900 bytes, so no character is split.
TEST_F(BackupRun, ErrorsAreCutAtThreeHundredCharacters) {
    std::string long_ascii(400, 'e');
    record_backup_error(state_, long_ascii);
    EXPECT_EQ(setting("backup_last_error"), std::string(300, 'e'));
    std::string devanagari;
    for (int i = 0; i < 301; ++i) devanagari += "\xE0\xA4\x95";  // three bytes each
    record_backup_error(state_, devanagari);
    EXPECT_EQ(setting("backup_last_error"), devanagari.substr(0, 900));
}

TEST_F(BackupRun, AFailedSnapshotIsRecordedAndLeavesNoFile) {
    // A file where the folder belongs makes the snapshot fail. Its message is stored verbatim, and
    // backup_last_at stays unset.
    touch(backups());  // a file where the folder belongs
    auto made = backup_database(state_);
    ASSERT_FALSE(made);
    EXPECT_EQ(setting("backup_last_error"), made.message());
    EXPECT_EQ(setting("backup_last_at"), "<none>");
}

// At 599 seconds past the base time the last backup is recent; at 600 it is not. A clock an hour
// behind still counts as recent, and an unparsable stored time never does.
TEST_F(BackupRun, RecencyStopsAtSixHundredSeconds) {
    FixedClock clock(SystemTime(std::chrono::seconds(1733990400)));
    exec(
        "INSERT INTO app_settings(key,value,updated_at) VALUES('backup_last_at',"
        "'2024-12-12T08:00:00+00:00','t')");
    clock.set(SystemTime(std::chrono::seconds(1733990400 + 599)));
    EXPECT_TRUE(last_backup_is_recent(state_, kRecentBackupAge));
    clock.set(SystemTime(std::chrono::seconds(1733990400 + 600)));
    EXPECT_FALSE(last_backup_is_recent(state_, kRecentBackupAge));
    clock.set(SystemTime(std::chrono::seconds(1733990400 - 3600)));
    EXPECT_TRUE(last_backup_is_recent(state_, kRecentBackupAge));
    exec("UPDATE app_settings SET value='garbage' WHERE key='backup_last_at'");
    EXPECT_FALSE(last_backup_is_recent(state_, kRecentBackupAge));
}

// While restore_staged is true the pass makes no folder and no record. Clearing the flag lets the
// next pass make exactly one file.
TEST_F(BackupRun, ThePassSkipsWhileARestoreIsStaged) {
    state_.restore_staged->store(true);
    backup_pass(state_);
    EXPECT_FALSE(std::filesystem::exists(backups()));
    EXPECT_EQ(setting("backup_last_at"), "<none>");
    state_.restore_staged->store(false);
    backup_pass(state_);
    EXPECT_EQ(names_in(backups()).size(), 1u);
}

TEST_F(BackupRun, ACounterWriteGoesOnWhileALargeDatabaseIsCopied) {
    // About 40 MB, so the copy, its sync and its validation take a noticeable while.
    exec(
        "CREATE TABLE bulk(x BLOB); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n "
        "WHERE i < 40000) INSERT INTO bulk SELECT randomblob(1000) FROM n");
    std::atomic<bool> finished{false};
    // The backup runs on its own thread so the main thread can write while the copy is under way.
    std::thread backup([&] {
        (void)backup_database(state_);
        finished = true;
    });
    // Wait until the copy is under way: its partial file exists.
    bool copying = false;
    // Polls at most 2000 times, about 1 ms apart, for a .partial file. It stops early if the
    // backup has already finished.
    for (int i = 0; i < 2000 && !copying && !finished; ++i) {
        for (const auto& name : names_in(backups())) {
            if (name.ends_with(".partial")) copying = true;
        }
        if (!copying) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool committed_during_copy = false;
    if (copying) {
        // The write commits during the copy. committed_during_copy is true only if the commit
        // returned before the backup thread finished, so the copy did not hold writes back for its
        // whole length.
        auto write = begin_counter_write(state_);
        ASSERT_TRUE(write) << write.message();
        ASSERT_TRUE(write->connection().execute(
            "INSERT INTO app_settings(key,value,updated_at) VALUES('probe','1','t')"));
        ASSERT_TRUE(write->commit());
        committed_during_copy = !finished;
    }
    backup.join();
    // A backup too quick to be seen copying fails the test instead of letting it pass without
    // checking anything.
    ASSERT_TRUE(copying) << "the copy ended before it could be observed";
    EXPECT_TRUE(committed_during_copy);
}

}  // namespace
}  // namespace tavoline
