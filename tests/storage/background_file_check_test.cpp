/*
 * Checks that the whole-file check run after preparation turns its verdict into a shared write
 * refusal. A damaged file gets the integrity message as the refusal reason, and later counter
 * writes fail with that same text while reads go on. A sound file keeps taking writes. The check
 * starts only when preparation marked it due and the database opened. A path that cannot be opened
 * records the open error. A check destroyed before it finishes records nothing. Each test waits on
 * the check before it reads the refusal.
 */
#include <gtest/gtest.h>

#include "storage/background_file_check.h"
#include "storage/preparation.h"
#include "storage/write_gate.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline {
namespace {

using testing::build_database;
using testing::integer;
using testing::TempFolder;

// Borrows from the reader pool of an opened state. std::get throws unless open_result holds pools,
// so call it only after asserting there is no open error. The row count shows that a refused write
// added nothing.
std::int64_t settings_rows(const DatabaseState& state) {
    auto lease = std::get<DatabasePools>(state.open_result).reader->acquire();
    EXPECT_TRUE(lease) << lease.message();
    return integer(lease->get(), "SELECT COUNT(*) FROM app_settings");
}

// Goes through begin_counter_write so the write refusal is consulted. Returns the first failure
// among begin, insert and commit, so the caller can compare its message.
Status write_a_setting(const DatabaseState& state) {
    auto write = begin_counter_write(state);
    if (!write) return std::move(write).failure();
    if (auto ran = write->connection().execute(
            "INSERT INTO app_settings (key, value, updated_at) VALUES ('after_check', '1', 't')");
        !ran) {
        return ran;
    }
    return write->commit();
}

TEST(BackgroundFileCheck, ADamagedFileIsClosedToWritesWithTheCheckMessage) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    build_database(path, storage::LATEST_SCHEMA_VERSION);
    // The damage must still let preparation open the file (asserted next), so only the background
    // check finds it.
    testing::damage_name_index(path);
    DatabaseState state = storage::prepare_database(path);
    ASSERT_FALSE(state.open_error()) << *state.open_error();
    std::int64_t rows_before = settings_rows(state);

    start_background_file_check(state);
    ASSERT_TRUE(state.background_check);
    // Waiting first keeps the reason from being read before the check has set it.
    state.background_check->wait();

    EXPECT_EQ(state.write_refusal->reason(), "The database failed SQLite integrity_check.");
    EXPECT_EQ(write_a_setting(state).message(), "The database failed SQLite integrity_check.");
    // Reads go on; nothing more was written.
    EXPECT_EQ(settings_rows(state), rows_before);
}

TEST(BackgroundFileCheck, ASoundFileKeepsTakingWrites) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    build_database(path, storage::LATEST_SCHEMA_VERSION);
    DatabaseState state = storage::prepare_database(path);
    ASSERT_FALSE(state.open_error()) << *state.open_error();
    start_background_file_check(state);
    ASSERT_TRUE(state.background_check);
    state.background_check->wait();
    EXPECT_FALSE(state.write_refusal->reason());
    EXPECT_TRUE(write_a_setting(state));
}

// Needs both a due flag and an opened database. A freshly created file does not leave the check
// due, and an unavailable state with the flag forced on still starts nothing.
TEST(BackgroundFileCheck, StartsOnlyWhenPreparationLeftItDue) {
    TempFolder folder;
    DatabaseState fresh = storage::prepare_database(folder / "laundry.db");
    start_background_file_check(fresh);
    EXPECT_FALSE(fresh.background_check);

    DatabaseState unavailable = DatabaseState::unavailable("no folder");
    unavailable.whole_file_check_due = true;
    start_background_file_check(unavailable);
    EXPECT_FALSE(unavailable.background_check);
}

TEST(BackgroundFileCheck, AFileThatCannotBeReadRefusesWrites) {
    TempFolder folder;
    auto refusal = std::make_shared<storage::WriteRefusal>();
    // Constructed directly on a path, the check runs without any preparation and reports into the
    // given refusal.
    storage::BackgroundFileCheck check(folder / "missing.db", refusal);
    check.wait();
    EXPECT_EQ(refusal->reason(),
              "Could not open the read-only local database: unable to open database file");
}

TEST(BackgroundFileCheck, ACheckStoppedByClosingTheProgramRefusesNothing) {
    TempFolder folder;
    auto path = folder / "laundry.db";
    build_database(path, storage::LATEST_SCHEMA_VERSION);
    auto refusal = std::make_shared<storage::WriteRefusal>();
    { storage::BackgroundFileCheck check(path, refusal); }
    EXPECT_FALSE(refusal->reason());
}

}  // namespace
}  // namespace tavoline
