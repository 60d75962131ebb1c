/*
 * Tests the file work around database copies. It covers how unique_database_path and
 * backup_file_path name files, and what unique_name_prefix reads back from such names. It checks
 * how write_database_snapshot writes through a partial name, validates and publishes an owner-only
 * copy, and leaves nothing behind when refused or stopped. It also covers how a stop token affects
 * validate_database_file, and how temporary files, unfinished backups and rejected restores are
 * removed or set aside. The last test runs copy_in_steps beside a writer thread, and several tests
 * first fill a database with thousands of rows so that a copy takes more than one step.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

#include "storage/database_integrity.h"
#include "storage/schema_versions.h"
#include "storage/snapshots.h"
#include "support/clock.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::storage {
namespace {

using testing::build_database;
using testing::exec;
using testing::integer;
using testing::TempFolder;
using testing::with_connection;

void touch(const std::filesystem::path& path) {
    // Creates or truncates the file with one byte; the temporary stream closes at the end of the
    // statement.
    std::ofstream(path) << "x";
}

TEST(UniqueDatabasePath, NamesDifferWithinOneNanosecond) {
    TempFolder folder;
    FixedClock clock(SystemTime(std::chrono::nanoseconds(1733990400123456700)));
    auto first = unique_database_path(folder.path(), "laundry", "db");
    auto second = unique_database_path(folder.path(), "laundry", "db");
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // The pattern requires the clock's nanosecond count followed by two more numbers, so those two
    // numbers are what tell the names apart.
    std::regex form("laundry-1733990400123456700-[0-9]+-[0-9]+\\.db");
    EXPECT_TRUE(std::regex_match(first->filename().string(), form)) << *first;
}

TEST(UniqueDatabasePath, RefusesAClockBeforeTheEpoch) {
    TempFolder folder;
    FixedClock clock(SystemTime(std::chrono::seconds(-1)));
    auto path = unique_database_path(folder.path(), "laundry", "db");
    // A clock one second before the epoch yields a failure instead of a name, and its message
    // starts with the fixed text before giving a reason.
    ASSERT_FALSE(path);
    EXPECT_EQ(path.message().rfind("System clock is unavailable: ", 0), 0u);
}

TEST(BackupFilePath, CreatesTheBackupsFolderOrSaysWhy) {
    TempFolder folder;
    auto path = backup_file_path(folder / "laundry.db", "pre-upgrade-v4");
    ASSERT_TRUE(path) << path.message();
    EXPECT_EQ(path->parent_path(), folder / "backups");
    EXPECT_EQ(path->filename().string().rfind("pre-upgrade-v4-", 0), 0u);

    // A plain file named backups blocks the folder, and the message carries the system's error
    // text.
    TempFolder blocked;
    touch(blocked / "backups");  // a file where the folder should be
    auto refused = backup_file_path(blocked / "laundry.db", "laundry");
    EXPECT_EQ(refused.message(), "Could not create the backup directory: Not a directory");
}

TEST(WriteDatabaseSnapshot, WritesAValidatedOwnerOnlyCopyAtEitherPace) {
    // Both paces must give the same result: no partial left behind, a copy that validates,
    // permission bits 0600, and every filler row.
    for (CopyPace pace : {CopyPace::beside_writers, CopyPace::alone}) {
        SCOPED_TRACE(pace == CopyPace::alone ? "alone" : "beside writers");
        TempFolder folder;
        auto source = folder / "laundry.db";
        build_database(source, 11);
        // More pages than one step of a copy beside the writers takes.
        with_connection(source, [](Connection& connection) {
            // 3000 rows whose value is i printed zero-padded to 2000 digits, so casting back gives
            // i again. The rows sum to 3000 times 3001 over 2, which is 4501500, the total checked
            // in the copy.
            exec(connection,
                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                 "INSERT INTO app_settings(key, value, updated_at) "
                 "SELECT 'filler-' || i, printf('%.2000d', i), 't' FROM n;");
        });
        auto target = folder / "copy.db";
        with_connection(source, [&](Connection& connection) {
            auto written = write_database_snapshot(connection, target, {}, pace);
            ASSERT_TRUE(written) << written.message();
        });
        EXPECT_FALSE(std::filesystem::exists(partial_path(target)));
        EXPECT_TRUE(validate_database_file(target));
        struct stat info;
        ASSERT_EQ(::stat(target.c_str(), &info), 0);
        // Masking with 0777 keeps only the permission bits; 0600 is read and write for the owner
        // alone.
        EXPECT_EQ(info.st_mode & 0777, 0600u);
        with_connection(target, [](Connection& copy) {
            EXPECT_EQ(integer(copy,
                              "SELECT sum(CAST(value AS INTEGER)) FROM app_settings "
                              "WHERE key LIKE 'filler-%'"),
                      4501500);
        });
    }
}

TEST(WriteDatabaseSnapshot, ALeftoverPartialFailsOnceAndIsCleanedAway) {
    TempFolder folder;
    auto source = folder / "laundry.db";
    build_database(source, 11);
    auto target = folder / "copy.db";
    // A partial copy and its -wal log are left at the target's partial name. The first write is
    // refused yet deletes both, so the second write succeeds.
    touch(partial_path(target));
    touch(sidecar_path(partial_path(target), "-wal"));
    with_connection(source, [&](Connection& connection) {
        EXPECT_EQ(write_database_snapshot(connection, target).message(),
                  "The database snapshot target already exists.");
        EXPECT_FALSE(std::filesystem::exists(partial_path(target)));
        EXPECT_FALSE(std::filesystem::exists(sidecar_path(partial_path(target), "-wal")));
        EXPECT_TRUE(write_database_snapshot(connection, target));
    });
}

TEST(WriteDatabaseSnapshot, RefusesACopyThatFailsValidation) {
    TempFolder folder;
    auto source = folder / "laundry.db";
    // Schema 27 stamped 28 copies but fails validation, so the write is refused with the
    // validator's message and neither name is left on disk.
    build_database(source, 27, 28);
    auto target = folder / "copy.db";
    with_connection(source, [&](Connection& connection) {
        auto written = write_database_snapshot(connection, target);
        EXPECT_EQ(
            written.message().rfind("The local database uses unsupported schema version 28.", 0),
            0u);
    });
    EXPECT_FALSE(std::filesystem::exists(target));
    EXPECT_FALSE(std::filesystem::exists(partial_path(target)));
}

// A copy asked to stop before its first step, between two steps, or once every page is copied
// but before the copy is checked and published: it takes no further step and leaves nothing
// under either name.
TEST(WriteDatabaseSnapshot, AStopLeavesNeitherThePartialNorTheTarget) {
    TempFolder folder;
    auto source = folder / "laundry.db";
    build_database(source, LATEST_SCHEMA_VERSION);
    with_connection(source, [](Connection& connection) {
        testing::exec(connection,
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<3000) "
                      "INSERT INTO app_settings(key,value,updated_at) "
                      "SELECT 'bulk-'||i,hex(randomblob(2000)),'t' FROM n");
    });
    // A full copy first counts how often the StopRequest callback runs, once per step, to choose
    // where the later copies stop.
    int steps = 0;
    with_connection(source, [&](Connection& connection) {
        auto whole = write_database_snapshot(connection, folder / "whole.db",
                                             StopRequest{{}, [&] { ++steps; }});
        ASSERT_TRUE(whole) << whole.message();
    });
    ASSERT_GE(steps, 3) << "the fixture must take several steps to copy";

    // 0 requests the stop before the copy starts, 1 after the first callback, and steps after the
    // last one, when every page is copied but nothing is checked or published yet. taken equal to
    // stop_after shows no callback ran after the stop.
    for (int stop_after : {0, 1, steps}) {
        std::stop_source stopping;
        if (stop_after == 0) stopping.request_stop();
        int taken = 0;
        StopRequest stop{stopping.get_token(), [&] {
                             if (++taken == stop_after) stopping.request_stop();
                         }};
        auto target = folder / ("stopped-" + std::to_string(stop_after) + ".db");
        with_connection(source, [&](Connection& connection) {
            EXPECT_EQ(write_database_snapshot(connection, target, stop).message(), kCopyStoppedText)
                << "stopped after step " << stop_after;
        });
        EXPECT_EQ(taken, stop_after);
        EXPECT_FALSE(std::filesystem::exists(target)) << stop_after;
        EXPECT_FALSE(std::filesystem::exists(partial_path(target))) << stop_after;
    }
}

// Only the whole-file check is cut short by a stop; the quick inspection still answers.
TEST(ValidateDatabaseFile, AStopFailsOnlyTheWholeFileCheck) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    build_database(path, LATEST_SCHEMA_VERSION);
    std::stop_source stopping;
    stopping.request_stop();
    EXPECT_EQ(
        validate_database_file(path, WholeFileCheck::included, stopping.get_token()).message(),
        "Could not check database integrity: interrupted");
    // With the whole-file check left out, the stopped token does not matter. With no token the
    // same file passes, so the failure above comes from the stop alone.
    EXPECT_TRUE(validate_database_file(path, WholeFileCheck::left_out, stopping.get_token()));
    EXPECT_TRUE(validate_database_file(path, WholeFileCheck::included));
}

TEST(RemoveTemporaryDatabase, RemovesTheFileAndItsCompanions) {
    TempFolder folder;
    auto path = folder / "temp.db";
    touch(path);
    touch(sidecar_path(path, "-shm"));
    EXPECT_TRUE(remove_temporary_database(path));
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    EXPECT_TRUE(remove_temporary_database(path));  // nothing there is no failure
}

TEST(UniqueNamePrefix, ReadsOnlyTheShapeUniqueDatabasePathGives) {
    struct Case {
        const char* name;
        const char* prefix;  // "" for none
    };
    // Only prefix-number-number-number with the given extension is read back, and the prefix may
    // itself hold hyphens. A .tmp or .db.partial ending, only two numbers, a non-digit or empty
    // number, an empty prefix or a missing dot gives none.
    const Case cases[] = {
        {"laundry-1733990400123456700-41-0.db", "laundry"},
        {"laundry-recovery-1-2-3.db", "laundry-recovery"},
        {"pre-upgrade-v11-1-2-3.db", "pre-upgrade-v11"},
        {"laundry-1-2-3.tmp", ""},
        {"laundry-1-2-3.db.partial", ""},
        {"laundry-1-2.db", ""},
        {"laundry-1-2-x.db", ""},
        {"laundry-1--3.db", ""},
        {"-1-2-3.db", ""},
        {"laundry-mine.db", ""},
        {"1-2-3db", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // value_or turns none into the empty string the table uses.
        EXPECT_EQ(unique_name_prefix(c.name, "db").value_or(""), c.prefix);
    }
}

// Every name ending ".partial" goes; a companion only beside a partial copy of the program's own
// naming, and only a regular file: what a user keeps in the folder stays.
TEST(RemovePartialBackups, DeletesOnlyUnfinishedCopies) {
    TempFolder folder;
    auto backups = folder / "backups";
    std::filesystem::create_directory(backups);
    // Every name ending exactly in .partial is removed, whatever comes before it. Companions
    // ending -wal, -shm or -journal go only beside partials named like laundry, laundry-recovery
    // or pre-upgrade-vN copies. The kept list shows that letter case and the exact ending matter,
    // and that companions of a.db, notes.xlsx, laundry-mine.db, pre-upgrade-v-1-2-3.db and
    // restore-original-1-2-3.db stay.
    const char* removed[] = {
        "a.db.partial", ".partial", "notes.xlsx.partial",
        // A copy killed while the engine had its log open leaves the log and shared memory too.
        "laundry-1733990400123456700-41-0.db.partial-wal",
        "laundry-1733990400123456700-41-0.db.partial-shm",
        "laundry-recovery-1-2-3.db.partial-journal", "pre-upgrade-v11-1-2-3.db.partial-wal",
        "pre-upgrade-v4-1-2-3.db.partial-shm"};
    const char* kept[] = {"b.db.PARTIAL",
                          "laundry-1-2-3.db",
                          "laundry-1-2-3.db-wal",
                          "c.partial.db",
                          "notes.xlsx.partial-journal",
                          "x.partial-shm",
                          "tax-2025.xlsx.partial-journal",
                          "laundry-mine.db.partial-shm",
                          "a.db.partial-wal",
                          "laundry-1-2-3.db.partial-WAL",
                          "laundry-1-2-3.db.partial-walk",
                          "pre-upgrade-v-1-2-3.db.partial-wal",
                          "restore-original-1-2-3.db.partial-wal",
                          "laundry-1-2.db.partial-shm"};
    for (const char* name : removed) touch(backups / name);
    for (const char* name : kept) touch(backups / name);
    // Named as a companion, but a folder and a link: not files the engine leaves.
    std::filesystem::create_directory(backups / "laundry-7-7-7.db.partial-wal");
    touch(folder / "elsewhere");
    std::filesystem::create_symlink(folder / "elsewhere", backups / "laundry-8-8-8.db.partial-shm");
    std::filesystem::create_directory(backups / "d.partial");

    // Takes the database path and works in the backups folder beside it.
    remove_partial_backups(folder / "laundry.db");
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(backups)) {
        left.insert(entry.path().filename().string());
    }
    std::set<std::string> expected(std::begin(kept), std::end(kept));
    // A folder and a link named like companions stay, and so does a folder named d.partial; the
    // link's target outside the folder stays too.
    expected.insert({"laundry-7-7-7.db.partial-wal", "laundry-8-8-8.db.partial-shm", "d.partial"});
    EXPECT_EQ(left, expected);
    EXPECT_TRUE(std::filesystem::exists(folder / "elsewhere"));

    TempFolder empty;
    remove_partial_backups(empty / "laundry.db");  // no backups folder: nothing to do
}

TEST(SetAsideRejectedDatabase, MovesTheFileWithItsCompanions) {
    TempFolder folder;
    auto staged = folder / "laundry.restore.pending.db";
    touch(staged);
    touch(sidecar_path(staged, "-wal"));
    // The staged file and its -wal move together to a name starting restore-rejected-, and nothing
    // is left under the staged name.
    auto moved = set_aside_rejected_database(staged);
    ASSERT_TRUE(moved) << moved.message();
    EXPECT_EQ(moved->filename().string().rfind("restore-rejected-", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(*moved));
    EXPECT_TRUE(std::filesystem::exists(sidecar_path(*moved, "-wal")));
    EXPECT_FALSE(std::filesystem::exists(staged));
    EXPECT_FALSE(std::filesystem::exists(sidecar_path(staged, "-wal")));
}

TEST(SetAsideRejectedDatabase, AMissingFileMovesItsCompanionsBack) {
    TempFolder folder;
    auto staged = folder / "laundry.restore.pending.db";
    // Only the -wal exists, so moving the main file fails, and the companion is found again under
    // the staged name.
    touch(sidecar_path(staged, "-wal"));
    auto moved = set_aside_rejected_database(staged);
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.message().rfind("Could not preserve the rejected database file: ", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(sidecar_path(staged, "-wal")));
}

// A copy of many steps, read on a connection of its own while another commits between the steps:
// the writer is never refused, and the copy holds one committed state, not a mix of several.
TEST(CopyInSteps, CopiesOneCommittedStateWhileTheWriterGoesOn) {
    TempFolder folder;
    auto source = folder / "busy.db";
    ConnectionSettings settings;
    settings.path = source.string();
    settings.create_if_missing = true;
    // Write-ahead logging lets the reader's copy proceed while the writer commits, which the test
    // depends on.
    settings.write_ahead_log = true;
    auto writer = Connection::open(settings);
    ASSERT_TRUE(writer) << writer.message();
    // About four megabytes: several steps of the copy.
    ASSERT_TRUE((*writer)->execute_script(
        "CREATE TABLE t(id INTEGER PRIMARY KEY, v INTEGER NOT NULL, pad BLOB NOT NULL);"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1000) "
        "INSERT INTO t SELECT i,0,randomblob(4000) FROM n;"));
    // The reader opens the same, already created file on a connection of its own.
    settings.create_if_missing = false;
    auto reader = Connection::open(settings);
    ASSERT_TRUE(reader) << reader.message();

    std::atomic<bool> copying{true};
    int commits = 0;
    Status writes = done();
    // Each UPDATE sets every v to the same new value, so any one committed state has a single
    // distinct v, while a copy mixing pages from two commits would show two. The loop stops at the
    // first failed write, whose status stays in writes.
    std::thread counter([&] {
        while (copying && writes) {
            writes = (*writer)->execute("UPDATE t SET v=v+1");
            ++commits;
        }
    });
    auto target = folder / "copy.db";
    Status copied = copy_in_steps(**reader, target);
    // The thread is joined before writes and commits are read, since both are plain variables the
    // thread wrote.
    copying = false;
    counter.join();
    ASSERT_TRUE(copied) << copied.message();
    EXPECT_TRUE(writes) << writes.message();
    EXPECT_GT(commits, 0);

    // A single file, as a snapshot must be: the header's read and write versions say rollback
    // journal (1), not the source's write-ahead log (2).
    std::ifstream header(target, std::ios::binary);
    char versions[20] = {};
    header.read(versions, sizeof versions);
    EXPECT_EQ(versions[18], 1);
    EXPECT_EQ(versions[19], 1);
    with_connection(target, [&](Connection& copy) {
        // One distinct v across all 1000 rows shows that the copy holds a single committed state,
        // however many commits ran during it.
        EXPECT_EQ(*copy.query_integer("SELECT COUNT(DISTINCT v) FROM t"), 1);
        EXPECT_EQ(*copy.query_integer("SELECT COUNT(*) FROM t"), 1000);
    });
}

}  // namespace
}  // namespace tavoline::storage
