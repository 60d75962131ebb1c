#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backup/backup_run.h"
#include "backup/restore_staging.h"
#include "backup/startup_restore.h"
#include "intake/intake_fixture.h"

namespace tavoline {
namespace {

using testing::kDryClean;
using testing::kShirt;
using testing::line;

// Orders saved through the real save around a backup and its restores, the program started again
// after each restore as the shop would.
class RestoredBillNumbers : public testing::IntakeDatabase {
  protected:
    std::string save_order(const std::string& key) {
        auto saved = save(save_input(draft({line(kShirt, kDryClean, 1)}), key));
        EXPECT_TRUE(saved) << testing::failure_text(saved);
        return saved ? saved->order_number : "";
    }

    void restore_and_restart(const std::string& backup) {
        sign_in_admin();
        auto staged = counter_restore_backup(state_, session_, backup);
        ASSERT_TRUE(staged) << staged.message();
        release_writer();
        state_ = DatabaseState{};
        state_ = storage::prepare_database(folder_ / "laundry.db", {}, take_up_staged_restore);
        ASSERT_EQ(state_.open_error(), nullptr) << *state_.open_error();
        ASSERT_FALSE(state_.startup_notice) << *state_.startup_notice;
        sign_in_staff();
    }
};

TEST_F(RestoredBillNumbers, ARestoredBackupNeverIssuesANumberAgain) {
    std::vector<std::string> issued{save_order("before-backup")};
    auto backup = backup_database(state_);
    ASSERT_TRUE(backup) << backup.message();
    issued.push_back(save_order("after-backup"));
    // The same backup again and again: each time the file brought back remembers fewer numbers
    // than the one it replaces.
    for (int restore = 0; restore < 3; ++restore) {
        restore_and_restart(*backup);
        issued.push_back(save_order("after-restore-" + std::to_string(restore)));
    }
    const std::string day = issued.front().substr(0, issued.front().size() - 4);
    std::vector<std::string> expected;
    for (int n = 1; n <= 5; ++n) expected.push_back(day + "000" + std::to_string(n));
    EXPECT_EQ(issued, expected);
}

}  // namespace
}  // namespace tavoline
