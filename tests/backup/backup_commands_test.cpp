/*
 * Tests the administrator backup commands and the clear-all-orders command against the prepared
 * database of the BackupDatabase fixture. Each test calls a command with the fixture's state_ and
 * session_, then reads app_settings, counter_audit rows and the backups folder to see what
 * changed. Role refusals are reached by signing in again as staff through sign_in_as. The mirror
 * test needs a second writable file system, and it skips its later half when none is found.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "backup/backup_commands.h"
#include "backup/backup_fixture.h"
#include "backup/backup_run.h"
#include "backup/clear_all_orders.h"

namespace tavoline {
namespace {

using testing::BackupDatabase;

// A folder on another file system than the test's data folder, or none on this machine.
std::optional<std::filesystem::path> other_file_system(const std::filesystem::path& data) {
    // The data folder's device number is what each candidate below must differ from.
    struct stat mine {};
    ::stat(data.c_str(), &mine);
    // Candidates are tried in this order. The first one that exists, lies on a different device
    // (st_dev differs) and is writable by this process is returned.
    for (const char* candidate : {"/dev/shm", "/run/user", "/tmp", "/var/tmp"}) {
        struct stat info {};
        if (::stat(candidate, &info) == 0 && info.st_dev != mine.st_dev &&
            ::access(candidate, W_OK) == 0) {
            return std::filesystem::path(candidate);
        }
    }
    // No second file system: every candidate was missing, shared the data folder's device or could
    // not be written.
    return std::nullopt;
}

// An empty subclass, so these tests get their own suite name over the shared fixture.
class BackupCommands : public BackupDatabase {};

// Each command names its own action in the refusal, so the message shows which command refused.
TEST_F(BackupCommands, StaffAreRefusedWithTheActionNamed) {
    sign_in_as("staff-1", Role::staff);
    EXPECT_EQ(counter_backup_now(state_, session_).message(),
              "Administrator access is required to back up the database.");
    EXPECT_EQ(counter_backup_settings(state_, session_).message(),
              "Administrator access is required to view backup settings.");
    EXPECT_EQ(counter_set_backup_mirror(state_, session_, std::nullopt).message(),
              "Administrator access is required to change backup settings.");
}

// Before any run there is no last-backup time and no mirror. One run leaves exactly one file in
// backups, and mirror_status stays empty because no mirror was set.
TEST_F(BackupCommands, BackUpNowAnswersTheStatus) {
    auto before = counter_backup_settings(state_, session_);
    ASSERT_TRUE(before) << before.message();
    EXPECT_EQ(before->folder, (folder_ / "backups").string());
    EXPECT_FALSE(before->last_backup_at);
    EXPECT_FALSE(before->mirror_dir);
    auto after = counter_backup_now(state_, session_);
    ASSERT_TRUE(after) << after.message();
    EXPECT_TRUE(after->last_backup_at);
    EXPECT_FALSE(after->mirror_status);
    EXPECT_EQ(names_in(backups()).size(), 1u);
}

TEST_F(BackupCommands, MirrorFolderChecksInTheirOrder) {
    std::filesystem::create_directories(folder_ / "inside");
    testing::TempFolder same_drive;
    testing::TempFolder read_only;
    ::chmod(read_only.path().c_str(), 0500);
    struct Case {
        std::string directory;
        std::string message;
    };
    // Each path passes the checks before its own and fails only the one named, in this order: not
    // absolute, missing, inside the data folder, the data folder itself, the same drive.
    std::vector<Case> cases = {
        {"relative/folder", "Enter the full path of the folder, for example /media/usb/Backups."},
        {(folder_ / "missing").string(),
         "That folder does not exist. Connect the drive and check the path."},
        {(folder_ / "inside").string(), "Choose a folder outside the app's own data folder."},
        {folder_.path().string(), "Choose a folder outside the app's own data folder."},
        {same_drive.path().string(),
         "Choose a different drive from the one that holds the app's data (for example a USB "
         "stick), so one failed disk cannot take both copies."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(counter_set_backup_mirror(state_, session_, c.directory).message(), c.message)
            << c.directory;
    }
    // None of the refused paths wrote an audit row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE action='backup_mirror_changed'"), 0);

    auto other = other_file_system(folder_.path());
    if (!other) GTEST_SKIP() << "no second writable file system on this machine";
    // The TempFolder gives only a unique name; the real folder is made on the other file system.
    testing::TempFolder chosen_parent;  // only for its unique name
    auto chosen = *other / chosen_parent.path().filename();
    std::filesystem::create_directories(chosen);
    // The spaces and tab around the path are trimmed, so the stored setting equals the bare path.
    auto saved = counter_set_backup_mirror(state_, session_, "  " + chosen.string() + "\t");
    EXPECT_TRUE(saved) << saved.message();
    EXPECT_EQ(setting("backup_mirror_dir"), chosen.string());
    // Saving a mirror also creates its per-device subfolder, named from device_id.
    EXPECT_TRUE(std::filesystem::is_directory(chosen / mirror_folder_name(setting("device_id"))));
    // The audit row's details are an empty object; the chosen path is not recorded there.
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE "
                   "action='backup_mirror_changed'"),
              "{}");
    ASSERT_TRUE(counter_backup_now(state_, session_));
    EXPECT_EQ(setting("backup_mirror_status"), "ok");

    // Root ignores permission bits, so the refused-write case runs only for other users.
    if (::geteuid() != 0) {
        auto locked = *other / (chosen_parent.path().filename().string() + "-ro");
        std::filesystem::create_directories(locked);
        ::chmod(locked.c_str(), 0500);
        // The system's error text follows the colon in the refusal.
        EXPECT_EQ(counter_set_backup_mirror(state_, session_, locked.string()).message(),
                  "That folder cannot be written to: Permission denied");
        ::chmod(locked.c_str(), 0700);
        std::filesystem::remove_all(locked);
    }
    std::filesystem::remove_all(chosen);

    // A path of only spaces clears the mirror instead of being refused as relative.
    ASSERT_TRUE(counter_set_backup_mirror(state_, session_, "   "));
    EXPECT_FALSE(counter_backup_settings(state_, session_)->mirror_dir);
}

// add_orders makes one customer, with an order and a discount (d1) tied to it, a second discount
// for all customers (d2), and a day-sequence row. Clearing should remove some of these and keep
// others.
class ClearAllOrders : public BackupDatabase {
  protected:
    void add_orders() {
        exec(
            "INSERT INTO customers(id,customer_code,name,phone,created_at,updated_at,"
            "origin_device_id) VALUES('c1','C-c1','Meera','9876543210','t','t','d')");
        exec(
            "INSERT INTO orders(id,order_number,customer_id,customer_name,customer_phone,"
            "order_type,received_at,created_by,created_at,updated_at,origin_device_id) "
            "VALUES('o1','202412120001','c1','Meera','9876543210','piece','t','admin-1','t','t',"
            "'d')");
        exec(
            "INSERT INTO counter_discounts(id,scope,customer_id,percent_bp,created_at,"
            "updated_at) VALUES('d1','customer','c1',500,'t','t'),"
            "('d2','all',NULL,300,'t','t')");
        exec("INSERT INTO order_day_sequences(day,next_number) VALUES('2024-12-12',2)");
    }
};

// The word is compared case-sensitively and must match exactly. Wrong words are refused before any
// backup is tried, because the backups folder still does not exist afterwards.
TEST_F(ClearAllOrders, NeedsTheWordAndABackup) {
    add_orders();
    for (const char* word : {"clear", "CLEAR!", ""}) {
        EXPECT_EQ(counter_clear_all_orders(state_, session_, word).message(),
                  "Type CLEAR to confirm clearing every order.");
    }
    EXPECT_FALSE(std::filesystem::exists(backups()));
    // A plain file at the backups path makes creating the folder, and so the backup, fail.
    testing::touch(backups());  // the backup cannot be made
    auto refused = counter_clear_all_orders(state_, session_, "CLEAR");
    // The refusal is a fixed prefix followed by the backup's own error. The order is still there,
    // and backup_last_error is filled.
    EXPECT_EQ(refused.message().rfind("Nothing was cleared, because the backup failed: ", 0), 0u);
    EXPECT_EQ(count("SELECT COUNT(*) FROM orders"), 1);
    EXPECT_NE(setting("backup_last_error"), "");
    // A staff member with a wrong word gets the role refusal, so the role check comes before the
    // word check.
    sign_in_as("staff-1", Role::staff);
    EXPECT_EQ(counter_clear_all_orders(state_, session_, "nope").message(),
              "Administrator access is required to clear all orders.");
}

TEST_F(ClearAllOrders, RemovesOrdersAndCustomersAndKeepsTheRest) {
    add_orders();
    // Spaces around CLEAR are trimmed before the word is compared.
    auto cleared = counter_clear_all_orders(state_, session_, "  CLEAR ");
    ASSERT_TRUE(cleared) << cleared.message();
    EXPECT_EQ(cleared->orders, 1);
    EXPECT_EQ(cleared->customers, 1);
    EXPECT_TRUE(std::filesystem::exists(cleared->backup_path));
    EXPECT_EQ(count("SELECT COUNT(*) FROM orders") + count("SELECT COUNT(*) FROM customers") +
                  count("SELECT COUNT(*) FROM order_day_sequences"),
              0);
    // The customer-scoped discount goes with its customer; the discount for all customers stays.
    EXPECT_EQ(text("SELECT scope AS v FROM counter_discounts"), "all");
    // The two accounts made by the fixture survive the clear.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_accounts"), 2);
    EXPECT_GT(count("SELECT COUNT(*) FROM app_settings WHERE key='device_id'"), 0);
    // The audit details list backup, customers and orders, with the counts taken from the result.
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='orders_cleared'"),
              "{\"backup\":\"" + cleared->backup_path + "\",\"customers\":1,\"orders\":1}");
    // The successful backup left backup_last_error empty.
    EXPECT_EQ(setting("backup_last_error"), "");
    // The backup holds what was cleared.
    testing::with_connection(cleared->backup_path, [](storage::Connection& c) {
        EXPECT_EQ(testing::integer(c, "SELECT COUNT(*) FROM orders"), 1);
    });
}

}  // namespace
}  // namespace tavoline
