#include <gtest/gtest.h>
#include <unistd.h>

#include <thread>

#include "backup/backup_fixture.h"
#include "backup/restore_staging.h"
#include "storage/database_integrity.h"
#include "storage/schema_versions.h"
#include "storage/write_gate.h"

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
            if (name.starts_with("laundry-restore-")) found.push_back(name);
        }
        return found;
    }
    testing::TempFolder elsewhere_;
};

TEST_F(RestoreStaging, AnOlderBackupIsStagedAtTheCurrentVersionAndWritesStop) {
    auto source = elsewhere_ / "old.db";
    build_database(source, 5);
    auto before = std::filesystem::last_write_time(source);
    auto size = std::filesystem::file_size(source);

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
    EXPECT_EQ(begin_counter_write(state_).message(),
              "A restore is staged. Close and reopen the app before writing.");
    EXPECT_EQ(counter_restore_backup(state_, session_, source.string()).message(),
              "A database restore is already staged.");
    EXPECT_TRUE(leftovers().empty());
}

TEST_F(RestoreStaging, RefusalsLeaveNothingBehind) {
    auto newer = elsewhere_ / "newer.db";
    build_database(newer, storage::LATEST_SCHEMA_VERSION, storage::LATEST_SCHEMA_VERSION + 1);
    auto empty = elsewhere_ / "empty.db";
    testing::with_connection(empty, [](storage::Connection&) {});
    auto link = elsewhere_ / "link.db";
    std::filesystem::create_symlink(folder_ / "laundry.db", link);
    auto hard = elsewhere_ / "hard.db";
    std::error_code cross_device;
    std::filesystem::create_hard_link(folder_ / "laundry.db", folder_ / "hard.db", cross_device);
    hard = folder_ / "hard.db";
    ASSERT_EQ(::mkfifo((elsewhere_ / "pipe.db").c_str(), 0600), 0);

    struct Case {
        std::string source;
        std::string message;
    };
    const Case cases[] = {
        {"   ", "Choose a backup file to restore."},
        {(elsewhere_ / "missing.db").string(), "The selected database backup does not exist."},
        {newer.string(), "The local database uses unsupported schema version " +
                             std::to_string(storage::LATEST_SCHEMA_VERSION + 1) +
                             ". This app supports versions up to " +
                             std::to_string(storage::LATEST_SCHEMA_VERSION) +
                             "; install the latest version of the app."},
        {empty.string(), "The v1 database is missing table "},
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
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='restore_requested'"), 0);

    sign_in_as("staff-1", Role::staff);
    EXPECT_EQ(counter_restore_backup(state_, session_, "").message(),
              "Administrator access is required to restore a backup.");
}

TEST_F(RestoreStaging, TwoStagingsAtOnceLeaveExactlyOne) {
    auto first = elsewhere_ / "a.db";
    auto second = elsewhere_ / "b.db";
    build_database(first, 11);
    build_database(second, 11);
    Result<std::string> results[2] = {fail(""), fail("")};
    std::thread a([&] { results[0] = counter_restore_backup(state_, session_, first.string()); });
    std::thread b([&] { results[1] = counter_restore_backup(state_, session_, second.string()); });
    a.join();
    b.join();
    EXPECT_NE(bool(results[0]), bool(results[1]));
    for (const auto& result : results) {
        if (!result) EXPECT_EQ(result.message(), "A database restore is already staged.");
    }
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='restore_requested'"), 1);
    EXPECT_EQ(names_in(backups()).size(), 1u);
}

}  // namespace
}  // namespace tavoline
