/*
 * Tests the restore journal and run_restore_journal. The journal is a small JSON file beside the
 * database that records how far a restore has got, and run_restore_journal resumes or rolls back a
 * restore from it. The first tests pin the journal's exact bytes, the error text for each
 * malformed, unreadable or oversized journal, and the check on the file names it carries. Each
 * refused read must leave the journal byte for byte as it was. JournalRun then lays out the
 * database, staged, original and recovery files as an interrupted restore leaves them for a phase,
 * writes a journal and runs it. It checks by label which database ends up in place, whether the
 * journal remains, and how the per-day bill counters carry over.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "backup/labelled_databases.h"
#include "backup/restore_journal.h"
#include "storage/database_integrity.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline {
namespace {

using testing::build_database;
using testing::TempFolder;

// Reads the whole file in binary, so byte comparisons see exactly what was written.
std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream out;
    out << file.rdbuf();
    return out.str();
}

void write(const std::filesystem::path& path, const std::string& text) {
    // Writing is binary, so no newline is translated, and the temporary stream flushes and closes
    // at the end of the statement.
    std::ofstream(path, std::ios::binary) << text;
}

TEST(RestoreJournal, IsWrittenByteForByte) {
    TempFolder folder;
    auto db = folder / "laundry.db";
    // A default journal holds phase prepared and two null names. Its file name comes from
    // laundry.db with the .db replaced.
    ASSERT_TRUE(write_restore_journal(db, ApplyJournal{}));
    EXPECT_EQ(contents(folder / "laundry.restore.apply.json"),
              R"({"phase":"prepared","old_database":null,"recovery_snapshot":null})");
    // The quotes inside the snapshot name check that names are written as escaped JSON strings and
    // read back unchanged.
    ApplyJournal full{RestorePhase::replacement_installed, "restore-original-1.db",
                      "laundry-recovery-\"1\".db"};
    ASSERT_TRUE(write_restore_journal(db, full));
    EXPECT_EQ(contents(folder / "laundry.restore.apply.json"),
              R"({"phase":"replacement_installed","old_database":"restore-original-1.db",)"
              R"("recovery_snapshot":"laundry-recovery-\"1\".db"})");
    auto read = read_restore_journal(db);
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->recovery_snapshot, full.recovery_snapshot);
}

TEST(RestoreJournal, ReadingRefusesAtTheFaultAndLeavesTheFileAlone) {
    struct Case {
        const char* text;
        const char* message;
    };
    // This text goes in place of "{}" in the unknown-variant messages, where the parser lists the
    // allowed phases.
    const std::string expected_phase =
        ", expected one of `prepared`, `original_moved`, `replacement_installed`";
    // Each text fails at a different point, and the message gives the line and column where
    // parsing stopped. For example, in {"phase":5} the 5 is the tenth character, hence column 10.
    // A duplicate field is refused too, not overwritten.
    const Case cases[] = {
        {R"({"phase":"Prepared"})", "unknown variant `Prepared`{} at line 1 column 19"},
        {"{\n\"phase\":\"done\",\n\"old_database\":null}",
         "unknown variant `done`{} at line 2 column 14"},
        {R"({"phase":5})",
         "invalid type: integer `5`, expected variant identifier at line 1 column 10"},
        {R"({"old_database":null})", "missing field `phase` at line 1 column 21"},
        {R"({"phase":"prepared","phase":"prepared"})",
         "duplicate field `phase` at line 1 column 27"},
        {R"({"phase":"prepared","old_database":7})",
         "invalid type: integer `7`, expected a string at line 1 column 36"},
        {R"({"phase":"prepared","old_database":[1]})",
         "invalid type: sequence, expected a string at line 1 column 35"},
        {R"("prepared")",
         "invalid type: string \"prepared\", expected struct ApplyJournal at line 1 column 10"},
        {R"(["prepared",null])",
         "invalid length 2, expected struct ApplyJournal with 3 elements at line 1 column 17"},
        {R"(["prepared",null,null,null])", "trailing characters at line 1 column 23"},
        {R"({"phase":"prepared"} x)", "trailing characters at line 1 column 22"},
        {R"({"phase":"prepared"}  "unclosed)", "trailing characters at line 1 column 23"},
        {R"({"phase" "prepared"})", "expected `:` at line 1 column 10"},
        {"", "EOF while parsing a value at line 1 column 0"},
        {R"({"phase":)", "EOF while parsing a value at line 1 column 9"},
        {R"({"phase":"prepared",)", "EOF while parsing a value at line 1 column 20"},
        {R"({"phase":"prepared")", "EOF while parsing an object at line 1 column 19"},
        {R"(["prepared",null)", "EOF while parsing a list at line 1 column 16"},
        {R"({"phase":"prep)", "EOF while parsing a string at line 1 column 14"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        write(folder / "laundry.restore.apply.json", c.text);
        auto read = read_restore_journal(folder / "laundry.db");
        ASSERT_FALSE(read) << c.text;
        std::string message = c.message;
        // Only the unknown-variant messages contain "{}". All other messages are compared as
        // written.
        if (auto at = message.find("{}"); at != std::string::npos) {
            message.replace(at, 2, expected_phase);
        }
        // Every parse failure carries this prefix, which tells the user the journal was kept.
        EXPECT_EQ(read.message(), "The restore journal is invalid and was preserved: " + message);
        // The refused journal still holds its exact bytes.
        EXPECT_EQ(contents(folder / "laundry.restore.apply.json"), c.text);
    }
    TempFolder folder;
    // An unknown field, even a nested one, is skipped, and the missing names default to null, so
    // this journal is accepted.
    write(folder / "laundry.restore.apply.json", R"({"extra":{"a":[1]},"phase":"original_moved"})");
    auto read = read_restore_journal(folder / "laundry.db");
    ASSERT_TRUE(read) << read.message();
    EXPECT_EQ(read->phase, RestorePhase::original_moved);
    // The struct may also be written as an array in field order: phase, old_database,
    // recovery_snapshot. This is accepted at exactly three elements, while two or four are refused
    // above.
    write(folder / "laundry.restore.apply.json", R"(["prepared",null,null])");
    EXPECT_TRUE(read_restore_journal(folder / "laundry.db"));
}

TEST(RestoreJournal, AJournalThatCannotBeReadSaysSo) {
    TempFolder folder;
    auto journal = folder / "laundry.restore.apply.json";
    // A directory at the journal's path reports the system's error text.
    std::filesystem::create_directory(journal);
    EXPECT_EQ(read_restore_journal(folder / "laundry.db").message(),
              "Could not read the restore journal: Is a directory");
    std::filesystem::remove(journal);
    // A FIFO must be refused rather than read, because a plain open of a FIFO for reading waits
    // for a writer.
    ASSERT_EQ(::mkfifo(journal.c_str(), 0600), 0);
    EXPECT_EQ(read_restore_journal(folder / "laundry.db").message(),
              "Could not read the restore journal: it is not a regular file");
}

TEST(RestoreJournal, AFileFarLargerThanAJournalIsRefusedUnread) {
    TempFolder folder;
    auto journal = folder / "laundry.restore.apply.json";
    // Sparse: it takes no room, yet reading it whole would take gigabytes of memory.
    std::ofstream(journal) << R"({"phase":"prepared"})";
    // 3 << 30 is 3221225472 bytes. The refusal comes from the size alone, and the file keeps that
    // size afterwards.
    std::filesystem::resize_file(journal, std::uintmax_t{3} << 30);
    EXPECT_EQ(read_restore_journal(folder / "laundry.db").message(),
              "The restore journal is invalid and was preserved: the file is 3221225472 bytes "
              "long, far longer than any restore journal.");
    EXPECT_EQ(std::filesystem::file_size(journal), std::uintmax_t{3} << 30);
}

TEST(RestoreJournal, NamesMustBeSingleFilesWithTheirPrefix) {
    // A prefix followed directly by .db passes. Each refused name has a directory part, a trailing
    // slash, .DB in the wrong case, the recovery prefix instead of the original one, a parent
    // reference, or nothing at all.
    EXPECT_TRUE(check_journal_file_name("restore-original-.db", kOriginalPrefix));
    for (const char* name :
         {"sub/restore-original-1.db", "/restore-original-1.db", "restore-original-1.DB",
          "laundry-recovery-1.db", "restore-original-1.db/", "..", ""}) {
        EXPECT_EQ(check_journal_file_name(name, kOriginalPrefix).message(),
                  "The restore journal contains an unsafe path.")
            << name;
    }
}

// The files of one restore, built on disk in the state a journal phase describes.
class JournalRun : public ::testing::Test {
  protected:
    // These are the fixed file names of one restore: the live database, the staged replacement,
    // the original moved aside, and the recovery snapshot under backups. They match the names
    // journal() writes.
    std::filesystem::path db() const { return folder_ / "laundry.db"; }
    std::filesystem::path staged() const { return folder_ / "laundry.restore.pending.db"; }
    std::filesystem::path original() const { return folder_ / "restore-original-1.db"; }
    std::filesystem::path recovery() const { return folder_ / "backups" / "laundry-recovery-1.db"; }

    void database(const std::filesystem::path& path, const std::string& name) {
        testing::labelled_database(path, name);
    }
    std::string label(const std::filesystem::path& path) { return testing::label_of(path); }
    // Writes a journal for the given phase. It names the original and the recovery snapshot unless
    // a flag asks for either to stay null.
    void journal(RestorePhase phase, bool with_original = true, bool with_recovery = true) {
        ApplyJournal record{phase, {}, {}};
        if (with_original) record.old_database = "restore-original-1.db";
        if (with_recovery) record.recovery_snapshot = "laundry-recovery-1.db";
        ASSERT_TRUE(write_restore_journal(db(), record));
    }
    bool journal_exists() { return std::filesystem::exists(restore_journal_path(db())); }

    TempFolder folder_;
};

TEST_F(JournalRun, EveryPhaseResumesToTheRestoredDatabase) {
    struct Case {
        RestorePhase phase;
        bool db_is_new, db_is_old, staged, original;
    };
    // The files as an interruption after each step leaves them.
    const Case cases[] = {
        {RestorePhase::prepared, false, true, true, false},
        {RestorePhase::prepared, false, false, true, true},
        {RestorePhase::original_moved, false, false, true, true},
        {RestorePhase::original_moved, true, false, false, true},
        {RestorePhase::replacement_installed, true, false, false, true},
        {RestorePhase::replacement_installed, true, false, false, false},
    };
    // Each case starts from an empty folder with an "old" recovery snapshot. The other files are
    // labelled "old" or "new" so the result shows which one was installed. In the second prepared
    // case, for instance, the original is already moved and the staged file waits, and the run
    // must still finish the install.
    for (const auto& c : cases) {
        std::filesystem::remove_all(folder_.path());
        std::filesystem::create_directories(folder_ / "backups");
        database(recovery(), "old");
        if (c.db_is_new) database(db(), "new");
        if (c.db_is_old) database(db(), "old");
        if (c.staged) database(staged(), "new");
        if (c.original) database(original(), "old");
        journal(c.phase);
        // In every phase the run ends with the new database in place, and it removes the journal,
        // the original and the staged file.
        auto ran = run_restore_journal(db());
        ASSERT_TRUE(ran) << ran.message();
        EXPECT_EQ(label(db()), "new");
        EXPECT_FALSE(journal_exists());
        EXPECT_FALSE(std::filesystem::exists(original()));
        EXPECT_FALSE(std::filesystem::exists(staged()));
    }
}

TEST_F(JournalRun, RefusalsAndRollBacks) {
    std::filesystem::create_directories(folder_ / "backups");
    // prepared with D and O both present: nothing moves.
    database(db(), "old");
    database(original(), "other");
    journal(RestorePhase::prepared);
    // The refusal leaves the live database, labelled "old", where it was.
    EXPECT_EQ(run_restore_journal(db()).message(),
              "The restore journal found an unexpected original database file.");
    EXPECT_EQ(label(db()), "old");

    // original_moved with D and P both present.
    database(staged(), "new");
    // The database and the original from the block above are still there, so with the staged file
    // added the journal is refused again.
    journal(RestorePhase::original_moved);
    EXPECT_EQ(run_restore_journal(db()).message(),
              "The restore journal found an unexpected database file.");

    // original_moved, D invalid and no P: D set aside, O back, journal gone.
    std::filesystem::remove(staged());
    std::filesystem::remove(db());
    std::ofstream(db()) << "not a database";
    auto ran = run_restore_journal(db());
    EXPECT_EQ(ran.message(), "The replacement database is invalid and was not installed.");
    // The original that comes back is the one labelled "other" from the first block.
    EXPECT_EQ(label(db()), "other");
    EXPECT_FALSE(journal_exists());

    // replacement_installed with O present and no recovery snapshot named.
    database(original(), "old");
    journal(RestorePhase::replacement_installed, true, false);
    // The original just written, labelled "old", is the one put back.
    EXPECT_EQ(run_restore_journal(db()).message(),
              "The restore journal has no recovery snapshot; the original database was restored.");
    EXPECT_EQ(label(db()), "old");

    // A roll back without an original changes nothing and keeps the journal.
    std::filesystem::remove(db());
    std::ofstream(db()) << "broken";
    journal(RestorePhase::replacement_installed, false, false);
    // rfind at position 0 checks only the start of the message and leaves the validation detail
    // after it free.
    EXPECT_EQ(run_restore_journal(db()).message().rfind(
                  "The replacement database failed validation: ", 0),
              0u);
    EXPECT_TRUE(journal_exists());
}

// The day counters each file holds, "day=next" joined by ",".
std::string day_counters(const std::filesystem::path& path) {
    std::string found;
    testing::with_connection(path, [&](storage::Connection& c) {
        // Ordering by day keeps the joined text stable between runs.
        auto rows = c.query("SELECT day,next_number FROM order_day_sequences ORDER BY day");
        ASSERT_TRUE(rows) << rows.message();
        for (const auto& row : *rows) {
            found += (found.empty() ? "" : ",") + *row.text("day") + "=" +
                     std::to_string(*row.integer("next_number"));
        }
    });
    return found;
}

void set_day_counters(const std::filesystem::path& path, const std::string& values) {
    testing::with_connection(path, [&](storage::Connection& c) {
        // values is raw SQL row syntax such as ('day',n),('day',n), added to whatever counters the
        // file already holds.
        testing::exec(c, "INSERT INTO order_day_sequences(day,next_number) VALUES " + values);
    });
}

TEST_F(JournalRun, TheRestoredFileContinuesEveryDaysBillNumbers) {
    std::filesystem::create_directories(folder_ / "backups");
    database(db(), "old");
    database(recovery(), "old");
    database(staged(), "new");
    set_day_counters(recovery(), "('20261201',9),('20261202',3)");
    set_day_counters(staged(), "('20261201',5),('20261203',2)");
    journal(RestorePhase::prepared);
    auto ran = run_restore_journal(db());
    ASSERT_TRUE(ran) << ran.message();
    EXPECT_EQ(label(db()), "new");
    // For day 20261201 the result is 9, the snapshot's value over the staged 5. Day 20261202
    // appears only in the snapshot and day 20261203 only in the staged file, and each keeps its
    // value.
    EXPECT_EQ(day_counters(db()), "20261201=9,20261202=3,20261203=2");
}

TEST_F(JournalRun, ARecoverySnapshotThatCannotBeReadKeepsTheOriginal) {
    std::filesystem::create_directories(folder_ / "backups");
    database(original(), "old");
    database(staged(), "new");
    // A snapshot that is only text cannot be read, so the run must not install the staged file.
    std::ofstream(recovery()) << "not a database";
    journal(RestorePhase::original_moved);
    auto ran = run_restore_journal(db());
    ASSERT_FALSE(ran);
    EXPECT_EQ(ran.message().rfind(
                  "The recovery snapshot is invalid; the original database was restored: ", 0),
              0u)
        << ran.message();
    EXPECT_EQ(label(db()), "old");
    // The staged file is left as it was, and the original is back in place.
    EXPECT_EQ(label(staged()), "new");
    EXPECT_FALSE(journal_exists());
}

TEST_F(JournalRun, NothingMovedAndNothingToInstallDropsTheJournalWithANotice) {
    // No files exist at all, and the journal claims the original was moved.
    journal(RestorePhase::original_moved, false, false);
    auto ran = run_restore_journal(db());
    ASSERT_TRUE(ran) << ran.message();
    // The run succeeds and returns a notice in its optional value instead of an error.
    ASSERT_TRUE(*ran);
    EXPECT_EQ(ran->value().rfind("The staged restore file is missing, so the restore did not", 0),
              0u);
    EXPECT_FALSE(journal_exists());
}

}  // namespace
}  // namespace tavoline
