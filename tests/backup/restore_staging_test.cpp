/*
 * Tests counter_restore_backup. It checks a chosen backup file, copies it beside the live database
 * as laundry.restore.pending.db at the current schema version, and then refuses counter writes
 * until the app reopens. The tests check the staged copy, the untouched source, and the safety
 * backup and audit row a staging leaves. They also check the refusal text for each kind of
 * unusable source, and that two stagings racing leave exactly one. Through take_up_staged_restore
 * and a fresh prepare_database, they check that the applied copy still finds orders by text
 * search.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "backup/backup_fixture.h"
#include "backup/restore_staging.h"
#include "backup/startup_restore.h"
#include "storage/database_integrity.h"
#include "storage/schema_versions.h"
#include "storage/write_gate.h"
#include "tracking/order_search.h"

namespace tavoline {
namespace {

using testing::BackupDatabase;
using testing::build_database;

class RestoreStaging : public BackupDatabase {
  protected:
    std::filesystem::path staged() const { return folder_ / "laundry.restore.pending.db"; }
    // Everything in the data folder that a staging may leave behind.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> found;
        for (const auto& name : names_in(folder_.path())) {
            // A staging, refused or not, must leave no name with this prefix in the data folder.
            if (name.starts_with("laundry-restore-")) found.push_back(name);
        }
        return found;
    }
    // A separate folder, so most sources sit outside the data folder.
    testing::TempFolder elsewhere_;
};

TEST_F(RestoreStaging, AnOlderBackupIsStagedAtTheCurrentVersionAndWritesStop) {
    auto source = elsewhere_ / "old.db";
    // The source is built at schema version 5, older than the current one, and its time and size
    // are recorded to show the staging only reads it.
    build_database(source, 5);
    auto before = std::filesystem::last_write_time(source);
    auto size = std::filesystem::file_size(source);

    // Spaces around the path are trimmed before it is used.
    auto staged_text = counter_restore_backup(state_, session_, "  " + source.string() + " ");
    ASSERT_TRUE(staged_text) << staged_text.message();
    EXPECT_EQ(*staged_text, "Restore staged. Close and reopen the app to apply it.");
    EXPECT_EQ(std::filesystem::last_write_time(source), before);
    EXPECT_EQ(std::filesystem::file_size(source), size);
    EXPECT_TRUE(storage::validate_database_file(staged()));
    testing::with_connection(staged(), [](storage::Connection& c) {
        EXPECT_EQ(testing::integer(c, "PRAGMA user_version"), storage::LATEST_SCHEMA_VERSION);
    });
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(names_in(backups()).size(), 1u);  // the safety backup
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='restore_requested'"),
              "{\"sourcePath\":\"" + source.string() + "\"}");
    EXPECT_TRUE(snapshot_database_status(state_).restore_pending);
    // Once a restore is staged, counter writes are refused.
    EXPECT_EQ(begin_counter_write(state_).message(),
              "A restore is staged. Close and reopen the app before writing.");
    // A second staging is refused while one is pending, and it leaves nothing behind either.
    EXPECT_EQ(counter_restore_backup(state_, session_, source.string()).message(),
              "A database restore is already staged.");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(RestoreStaging, RefusalsLeaveNothingBehind) {
    auto newer = elsewhere_ / "newer.db";
    build_database(newer, storage::LATEST_SCHEMA_VERSION, storage::LATEST_SCHEMA_VERSION + 1);
    auto tableless = elsewhere_ / "tableless.db";
    testing::with_connection(tableless, [](storage::Connection& c) {
        testing::exec(c, "CREATE TABLE t(x); DROP TABLE t;");
    });
    auto empty = elsewhere_ / "empty.db";
    std::ofstream(empty).flush();
    auto text = elsewhere_ / "notes.db";
    std::ofstream(text) << "Shop notes, not a backup at all, but long enough to hold a header.";
    auto link = elsewhere_ / "link.db";
    std::filesystem::create_symlink(folder_ / "laundry.db", link);
    auto hard = elsewhere_ / "hard.db";
    std::error_code cross_device;
    std::filesystem::create_hard_link(folder_ / "laundry.db", folder_ / "hard.db", cross_device);
    // The link is created beside the live database, so it shares that database's file. The case
    // expects it to be recognised as the active database even though its path differs.
    hard = folder_ / "hard.db";
    ASSERT_EQ(::mkfifo((elsewhere_ / "pipe.db").c_str(), 0600), 0);

    struct Case {
        std::string source;
        std::string message;
    };
    // Messages are compared by prefix, so a case may give only the fixed start. The tableless case
    // does this and leaves out the table's name.
    const Case cases[] = {
        {"   ", "Choose a backup file to restore."},
        {(elsewhere_ / "missing.db").string(), "The selected database backup does not exist."},
        {newer.string(), "The local database uses unsupported schema version " +
                             std::to_string(storage::LATEST_SCHEMA_VERSION + 1) +
                             ". This app supports versions up to " +
                             std::to_string(storage::LATEST_SCHEMA_VERSION) +
                             "; install the latest version of the app."},
        {tableless.string(), "The v1 database is missing table "},
        {empty.string(), "Could not read the selected backup: the file is empty."},
        {text.string(), "Could not read the selected backup: file is not a database"},
        {link.string(), "Choose a backup file rather than the active database."},
        {hard.string(), "Choose a backup file rather than the active database."},
        {(folder_ / "." / "laundry.db").string(),
         "Choose a backup file rather than the active database."},
        {(elsewhere_ / "pipe.db").string(), "The selected database backup is not a regular file."},
    };
    for (const auto& c : cases) {
        auto refused = counter_restore_backup(state_, session_, c.source);
        ASSERT_FALSE(refused) << c.source;
        EXPECT_EQ(refused.message().substr(0, c.message.size()), c.message) << c.source;
        EXPECT_TRUE(leftovers().empty()) << c.source;
        EXPECT_FALSE(std::filesystem::exists(staged())) << c.source;
    }
    // No refusal writes an audit row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='restore_requested'"), 0);

    sign_in_as("staff-1", Role::staff);
    // The empty path would otherwise give "Choose a backup file to restore.", so the role check
    // comes before the path is read.
    EXPECT_EQ(counter_restore_backup(state_, session_, "").message(),
              "Administrator access is required to restore a backup.");
}

TEST_F(RestoreStaging, TwoStagingsAtOnceLeaveExactlyOne) {
    auto first = elsewhere_ / "a.db";
    auto second = elsewhere_ / "b.db";
    build_database(first, 11);
    build_database(second, 11);
    // Both slots start as failures, so the checks below see whatever each thread stored.
    Result<std::string> results[2] = {fail(""), fail("")};
    std::thread a([&] { results[0] = counter_restore_backup(state_, session_, first.string()); });
    std::thread b([&] { results[1] = counter_restore_backup(state_, session_, second.string()); });
    a.join();
    b.join();
    // Exactly one call succeeded and the other was refused.
    EXPECT_NE(bool(results[0]), bool(results[1]));
    for (const auto& result : results) {
        if (!result) {
            EXPECT_EQ(result.message(), "A database restore is already staged.");
        }
    }
    EXPECT_TRUE(leftovers().empty());
    // There is one audit row and one safety backup, so the losing call stopped before writing
    // either.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='restore_requested'"), 1);
    EXPECT_EQ(names_in(backups()).size(), 1u);
}

// The staging copies the backup with VACUUM, which may number the order rows anew; the text index
// of the order queue must still name the right orders once the restore is applied.
TEST_F(RestoreStaging, AnAppliedRestoreFindsItsOrdersByText) {
    auto source = elsewhere_ / "shop.db";
    build_database(source, storage::LATEST_SCHEMA_VERSION);
    testing::with_connection(source, [](storage::Connection& c) {
        // The row ids are set out of order and o3 is deleted, leaving a gap, so a copy that
        // renumbers rows gives these orders different rowids.
        testing::exec(
            c,
            "INSERT INTO local_users VALUES ('admin-1','Asha','h','s','admin','t','t');"
            "INSERT INTO counter_accounts(id,full_name,pin_hash,pin_salt,role,active,created_at,"
            "updated_at) VALUES ('admin-1','Asha','h','s','admin',1,'t','t');"
            "INSERT INTO orders (rowid,id,order_number,customer_name,customer_phone,order_type,"
            "received_at,created_by,created_at,updated_at,origin_device_id) VALUES "
            "(900,'o1','202401010001','Ravi Kumar','9876543210','piece',"
            "'2024-01-01T10:00:00Z','admin-1','t','t','c'),"
            "(5,'o2','202401010002','Meena Shah','9123456789','piece',"
            "'2024-01-01T11:00:00Z','admin-1','t','t','c'),"
            "(77,'o3','202401010003','Gone Away','9000000000','piece',"
            "'2024-01-01T12:00:00Z','admin-1','t','t','c');"
            "DELETE FROM orders WHERE id='o3';");
    });
    ASSERT_TRUE(counter_restore_backup(state_, session_, source.string()));
    release_writer();
    // The writer is released and the state dropped before the staged restore is taken up, as at a
    // restart.
    state_ = DatabaseState{};
    auto applied = take_up_staged_restore(folder_ / "laundry.db");
    ASSERT_TRUE(applied) << applied.message();
    state_ = storage::prepare_database(folder_ / "laundry.db");
    ASSERT_EQ(state_.open_error(), nullptr) << *state_.open_error();

    const std::pair<const char*, const char*> cases[] = {
        {"meena", "o2"}, {"RAVI KU", "o1"}, {"23456", "o2"}, {"0001", "o1"}, {"gone", ""},
    };
    // Matching ignores case and covers names, parts of phone numbers and parts of order numbers.
    // The deleted order must not be found.
    for (const auto& [typed, ids] : cases) {
        SCOPED_TRACE(typed);
        auto rows = search_orders(state_, session_, clock_now(), typed, 0, 50, "all");
        ASSERT_TRUE(rows) << rows.message();
        std::string found;
        for (const auto& row : *rows) found += (found.empty() ? "" : ",") + row.id;
        EXPECT_EQ(found, ids);
    }
    // FTS5's integrity-check command raises an error if the text index and its content disagree.
    exec("INSERT INTO order_search_text(order_search_text) VALUES('integrity-check')");
}

}  // namespace
}  // namespace tavoline
