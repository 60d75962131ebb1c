/*
 * Tests prepare_database, which turns a database path into a DatabaseState holding either an open
 * error or the writer and reader pools that require_database hands out. Each test builds a file
 * with build_database at a chosen schema version, runs preparation once or twice, and checks the
 * error text, the instance lock, the progress steps reported, the pre-upgrade copies in the
 * "backups" folder beside the file, and the file's stored user_version. Where two preparations
 * share a folder, the order matters: the first state's instance lock must be dropped by leaving
 * its scope, or the second is refused as another instance.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <vector>

#include "storage/database_integrity.h"
#include "storage/preparation.h"
#include "storage/schema_versions.h"
#include "storage/write_gate.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::storage {
namespace {

using testing::build_database;
using testing::exec;
using testing::integer;
using testing::TempFolder;
using testing::with_connection;

// Lists the names in <folder>/backups in directory order. The error_code overload makes a missing
// folder give an empty list instead of throwing, so "no copy was taken" can be checked as empty.
std::vector<std::string> backups_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder / "backups", error)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

// The "<open>" marker stands for "no error", so a failed ASSERT_EQ prints the real message instead
// of a bare optional.
std::string open_error(const DatabaseState& state) {
    return state.open_error() ? *state.open_error() : std::string("<open>");
}

std::int64_t user_version_of(const std::filesystem::path& path) {
    std::int64_t version = -99;
    with_connection(path, [&](Connection& connection) {
        version = integer(connection, "PRAGMA user_version");
    });
    return version;
}

// A first start makes the data folder, creates the file at the latest version and takes no copy,
// since there is nothing older to protect.
TEST(PrepareDatabase, FirstStartCreatesTheFolderAndALatestDatabase) {
    TempFolder folder;
    auto data = folder / "com.tavoline.pos";
    DatabaseState state = prepare_database(data / "laundry.db");
    ASSERT_EQ(open_error(state), "<open>");
    EXPECT_EQ(state.database_path, data / "laundry.db");
    EXPECT_TRUE(state.instance_lock);
    EXPECT_FALSE(state.startup_notice);
    EXPECT_FALSE(state.restore_staged->load());
    struct stat info;
    ASSERT_EQ(::stat(data.c_str(), &info), 0);
    // The 0777 mask keeps only the permission bits, dropping the file-type bits of st_mode.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // The writer pool is held to one connection and the reader pool is opened read-only.
    auto pools = *require_database(state);
    EXPECT_EQ(pools.writer->settings().max_connections, 1u);
    EXPECT_TRUE(pools.writer->settings().connection.write_ahead_log);
    EXPECT_EQ(pools.reader->settings().max_connections, kReadConnections);
    EXPECT_TRUE(pools.reader->settings().connection.read_only);
    auto lease = pools.writer->acquire();
    // 27 is the latest version, the same bound the unsupported-version message below reports.
    EXPECT_EQ(integer(lease->get(), "PRAGMA user_version"), 27);
    EXPECT_EQ(integer(lease->get(), "SELECT length(value) FROM app_settings WHERE key='device_id'"),
              32);
    EXPECT_TRUE(backups_in(data).empty());
}

// A version-4 file yields exactly one snapshot, still at version 4 and valid; preparing the
// now-current file again adds none.
TEST(PrepareDatabase, AnOlderFileIsCopiedAsideOnceBeforeItIsUpgraded) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    build_database(path, 4);
    {
        DatabaseState state = prepare_database(path);
        ASSERT_EQ(open_error(state), "<open>");
    }
    auto snapshots = backups_in(folder.path());
    ASSERT_EQ(snapshots.size(), 1u);
    // rfind with position 0 is a starts-with test on the snapshot name.
    EXPECT_EQ(snapshots[0].rfind("pre-upgrade-v4-", 0), 0u);
    auto snapshot = folder / ("backups/" + snapshots[0]);
    EXPECT_EQ(user_version_of(snapshot), 4);
    EXPECT_TRUE(validate_database_file(snapshot));

    DatabaseState again = prepare_database(path);
    ASSERT_EQ(open_error(again), "<open>");
    EXPECT_EQ(backups_in(folder.path()).size(), 1u);
}

TEST(PrepareDatabase, AVersionElevenFileIsCopiedAsideAndEachStepOfItsUpgradeIsTold) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    build_database(path, 11);
    std::vector<std::string> steps;
    // The callback gets each step's text and whether an upgrade is running, which must be true
    // throughout for a version-11 file.
    DatabaseState state = prepare_database(path, [&](const std::string& step, bool upgrading) {
        EXPECT_TRUE(upgrading) << step;
        steps.push_back(step);
    });
    ASSERT_EQ(open_error(state), "<open>");
    // Checked in full before its steps; as they left it, in the background.
    EXPECT_TRUE(state.whole_file_check_due);
    // Steps are counted from the file's version: with 27 as the latest, the v12 migration is
    // "Upgrade step 1 of 16". They come after the copy step and before the two closing steps.
    std::vector<std::string> expected{
        "Copying the file aside and checking the copy in full before the upgrade"};
    for (const auto& step : MIGRATION_STEPS) {
        if (step.version <= 11) continue;
        expected.push_back("Upgrade step " + std::to_string(step.version - 11) + " of " +
                           std::to_string(LATEST_SCHEMA_VERSION - 11) + ": " +
                           std::string(step.name));
    }
    expected.push_back("Checking the upgraded file");
    expected.push_back("Opening the upgraded file");
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(steps[1], "Upgrade step 1 of " + std::to_string(LATEST_SCHEMA_VERSION - 11) +
                            ": v12 order indexes");
    auto snapshots = backups_in(folder.path());
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].rfind("pre-upgrade-v11-", 0), 0u);
}

// A snapshot once written stays: another file of the same version upgraded later, an earlier
// attempt's copy and a user's file of a like name are all kept.
TEST(PrepareDatabase, EveryPreUpgradeSnapshotStays) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    // Only names with the v11 prefix count, so any other copy in the folder is ignored.
    auto copies_of_version_11 = [&] {
        std::set<std::string> names;
        for (const auto& name : backups_in(folder.path())) {
            if (name.rfind("pre-upgrade-v11-", 0) == 0) names.insert(name);
        }
        return names;
    };
    build_database(path, 11);
    // The marker row tells the first file's snapshot apart from the second's.
    with_connection(path, [](Connection& connection) {
        exec(connection,
             "INSERT INTO app_settings(key,value,updated_at) VALUES('first_file','A','x')");
    });
    {
        DatabaseState state = prepare_database(path);
        ASSERT_EQ(open_error(state), "<open>");
    }
    auto first = copies_of_version_11();
    ASSERT_EQ(first.size(), 1u);
    // Two files the user put there with the same prefix, one shaped like a generated name; neither
    // may be replaced by a new snapshot.
    const char* users_own[] = {"pre-upgrade-v11-x.db", "pre-upgrade-v11-100-7-0.db"};
    for (const char* name : users_own) std::ofstream(folder / "backups" / name) << "not a copy";

    // A fresh version-11 file without the marker row, so its upgrade must add a second snapshot.
    std::filesystem::remove(path);
    build_database(path, 11);
    {
        DatabaseState state = prepare_database(path);
        ASSERT_EQ(open_error(state), "<open>");
    }
    auto now = copies_of_version_11();
    // Four names: the first snapshot, the second one, and the two user files.
    EXPECT_EQ(now.size(), 4u);
    for (const auto& name : first) EXPECT_TRUE(now.count(name)) << name;
    for (const char* name : users_own) EXPECT_TRUE(now.count(name)) << name;
    std::vector<std::string> firsts;
    for (const auto& name : now) {
        // The user files are plain text, not databases, so they are not opened.
        if (std::string(users_own[0]) == name || std::string(users_own[1]) == name) continue;
        auto snapshot = folder / "backups" / name;
        EXPECT_EQ(user_version_of(snapshot), 11) << name;
        with_connection(snapshot, [&](Connection& connection) {
            firsts.push_back(std::to_string(
                integer(connection, "SELECT COUNT(*) FROM app_settings WHERE key='first_file'")));
        });
    }
    std::sort(firsts.begin(), firsts.end());
    // Sorted marker counts: "0" from the second file's copy, "1" from the first's.
    EXPECT_EQ(firsts, (std::vector<std::string>{"0", "1"}));  // one copy of each file
}

TEST(PrepareDatabase, ACurrentFileOpensWithItsWholeFileCheckLeftDue) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    build_database(path, 27);
    // Damage that only the whole-file check sees: had preparation run it, the file would stay
    // closed.
    testing::damage_name_index(path);
    // A current file runs no upgrade, so no step is reported and no copy is made.
    std::vector<std::string> steps;
    DatabaseState state =
        prepare_database(path, [&](const std::string& step, bool) { steps.push_back(step); });
    ASSERT_EQ(open_error(state), "<open>");
    EXPECT_TRUE(state.whole_file_check_due);
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(backups_in(folder.path()).empty());
}

TEST(PrepareDatabase, ADamagedFileIsStillRefusedAtAnUpgrade) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    build_database(path, 11);
    testing::damage_name_index(path);
    // The damaged file is refused before any migration, so its user_version stays 11.
    DatabaseState state = prepare_database(path);
    // The copy taken before the upgrade carries the damage and is the first to be refused.
    EXPECT_EQ(open_error(state),
              "The database could not be safely copied before upgrading, so it was left "
              "unchanged: The database failed SQLite integrity_check. Free some disk space or "
              "check that the backups folder is writable, then open the program again.");
    // No whole-file check is left due, because the file was never opened.
    EXPECT_FALSE(state.whole_file_check_due);
    EXPECT_EQ(user_version_of(path), 11);
    // The refused copy is not kept in the backups folder.
    EXPECT_TRUE(backups_in(folder.path()).empty());
}

// A file created by preparation has been checked whole already.
TEST(PrepareDatabase, ANewFileIsCheckedInFullAndLeavesNothingDue) {
    TempFolder folder;
    DatabaseState state = prepare_database(folder / "laundry.db");
    ASSERT_EQ(open_error(state), "<open>");
    EXPECT_FALSE(state.whole_file_check_due);
}

TEST(PrepareDatabase, UnversionedCounterTablesUpgradeFromVersionTwo) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    // The third argument sets the stored user_version apart from the built schema, as the
    // unsupported-versions test reads back. Here it is 1 over a version-2 schema, and the snapshot
    // is still named v2.
    build_database(path, 2, 1);
    DatabaseState state = prepare_database(path);
    ASSERT_EQ(open_error(state), "<open>");
    auto snapshots = backups_in(folder.path());
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0].rfind("pre-upgrade-v2-", 0), 0u);
}

TEST(PrepareDatabase, VersionsItDoesNotKnowKeepTheLockAndTakeNoCopy) {
    // 28 lies above the latest version and -1 below any known one. Both are refused while the lock
    // is kept, with no copy taken and the stored version untouched.
    for (std::int64_t version : {28, -1}) {
        SCOPED_TRACE(version);
        TempFolder folder;
        auto path = folder / "laundry.db";
        build_database(path, 27, version);
        DatabaseState state = prepare_database(path);
        EXPECT_EQ(open_error(state), "The local database uses unsupported schema version " +
                                         std::to_string(version) +
                                         ". This app supports versions up to 27; install the "
                                         "latest version of the app.");
        EXPECT_TRUE(state.instance_lock);
        EXPECT_TRUE(backups_in(folder.path()).empty());
        EXPECT_EQ(user_version_of(path), version);
    }
}

TEST(PrepareDatabase, AFailedCopyLeavesTheFileAsItWas) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    build_database(path, 4);
    // A plain file named "backups" stops the folder from being made. The system's "Not a
    // directory" text is placed straight before the advice, with no separator.
    std::ofstream(folder / "backups") << "a file where the folder should be";
    DatabaseState state = prepare_database(path);
    EXPECT_EQ(open_error(state),
              "The database could not be safely copied before upgrading, so it was left "
              "unchanged: Could not create the backup directory: Not a directory Free some disk "
              "space or check that the backups folder is writable, then open the program again.");
    EXPECT_TRUE(state.instance_lock);
    EXPECT_EQ(user_version_of(path), 4);
}

// The first state keeps its lock for the whole test.
TEST(PrepareDatabase, ASecondCopyIsKeptOutAndDeletesNothing) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    DatabaseState first = prepare_database(path);
    ASSERT_EQ(open_error(first), "<open>");
    std::filesystem::create_directory(folder / "backups");
    std::ofstream(folder / "backups/laundry-1-2-3.db.partial") << "a backup being written";

    // Refused before it gets the lock, so the partial backup, which a running instance may still
    // be writing, must survive.
    DatabaseState second = prepare_database(path);
    EXPECT_EQ(open_error(second), "Another Tavoline POS instance is using this database.");
    EXPECT_FALSE(second.instance_lock);
    EXPECT_TRUE(std::filesystem::exists(folder / "backups/laundry-1-2-3.db.partial"));
    // The refused attempt leaves the first instance's pools usable.
    EXPECT_TRUE(require_database(first));
}

// A ".partial" left by an earlier run is deleted once the lock is held and nothing else could be
// writing it.
TEST(PrepareDatabase, UnfinishedCopiesOfAnEarlierRunAreDeleted) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "backups");
    std::ofstream(folder / "backups/laundry-1-2-3.db.partial") << "left by a crash";
    DatabaseState state = prepare_database(folder / "laundry.db");
    ASSERT_EQ(open_error(state), "<open>");
    EXPECT_FALSE(std::filesystem::exists(folder / "backups/laundry-1-2-3.db.partial"));
}

TEST(PrepareDatabase, AStagedRestoreFileSetsTheFlagWhateverTheOutcome) {
    TempFolder folder;
    // A staged restore is a file named "laundry.restore.pending.db" beside the database.
    std::ofstream(folder / "laundry.restore.pending.db") << "staged";
    DatabaseState state = prepare_database(folder / "laundry.db");
    ASSERT_EQ(open_error(state), "<open>");
    EXPECT_TRUE(state.restore_staged->load());
    // With the flag set, counter writes are refused with this message instead of starting.
    EXPECT_EQ(begin_counter_write(state).message(),
              "A restore is staged. Close and reopen the app before writing.");

    // Even a preparation refused for the lock reports the staged restore.
    DatabaseState refused = prepare_database(folder / "laundry.db");
    EXPECT_EQ(open_error(refused), "Another Tavoline POS instance is using this database.");
    EXPECT_TRUE(refused.restore_staged->load());
}

// SQLite would create a dangling link's target itself, wherever it points, readable by others.
TEST(PrepareDatabase, ADatabaseLinkToNothingIsRefusedAndALinkedFolderWorks) {
    TempFolder folder;
    TempFolder elsewhere;
    // The link points into another folder at a file that does not exist.
    std::filesystem::create_symlink(elsewhere / "gone.db", folder / "laundry.db");
    DatabaseState dangling = prepare_database(folder / "laundry.db");
    EXPECT_EQ(open_error(dangling),
              "The local database file " + (folder / "laundry.db").string() +
                  " is a symbolic link to a file that does not exist. Remove the link or put back "
                  "the file it points to, then open the program again.");
    EXPECT_TRUE(dangling.instance_lock);
    // Preparation refuses before SQLite can create the target.
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "gone.db"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "laundry.db"));

    std::filesystem::create_directory(elsewhere / "data");
    // A linked folder is followed, and the new file is made inside its target with owner-only mode
    // 0600.
    std::filesystem::create_directory_symlink(elsewhere / "data", folder / "linked");
    DatabaseState linked = prepare_database(folder / "linked" / "laundry.db");
    EXPECT_EQ(open_error(linked), "<open>");
    struct stat info;
    ASSERT_EQ(::stat((elsewhere / "data" / "laundry.db").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(PrepareDatabase, ReportsPathsItCannotUse) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "laundry.db");
    // A folder in place of the file fails only at SQLite open, after the lock has been taken.
    DatabaseState directory = prepare_database(folder / "laundry.db");
    EXPECT_EQ(open_error(directory),
              "Could not open the writable local database: unable to open database file");
    EXPECT_TRUE(directory.instance_lock);

    std::ofstream(folder / "plain") << "not a folder";
    // A plain file in place of a parent folder fails while creating folders, before any lock is
    // taken.
    DatabaseState blocked = prepare_database(folder / "plain/data/laundry.db");
    EXPECT_EQ(open_error(blocked),
              "Could not create the local database directory: Not a directory");
    EXPECT_FALSE(blocked.instance_lock);
}

}  // namespace
}  // namespace tavoline::storage
