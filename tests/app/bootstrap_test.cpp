/*
 * Exercises counter_bootstrap, the start-up answer: whether first-run setup is needed, who is
 * signed in, the active accounts, a combined warning and whether a restore is pending. The fixture
 * opens a real database file in a temporary folder with prepare_database and seeds rows through
 * committed counter writes. reply() renders an answer as the wire JSON, or as "refused: " plus the
 * message. The last tests cover the unavailable database and join_notices, which joins the
 * notices.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "app/bootstrap.h"
#include "storage/preparation.h"
#include "storage/write_gate.h"
#include "testing/temp_folder.h"
#include "wire/reply_encoder.h"

namespace tavoline {
namespace {

using testing::TempFolder;

class CounterBootstrap : public ::testing::Test {
  protected:
    // folder_ is declared before state_, so it is already constructed when state_ is initialized
    // here from a path inside it.
    CounterBootstrap() : state_(storage::prepare_database(folder_ / "laundry.db")) {}

    // If the database failed to open, every test stops here with the open error.
    void SetUp() override { ASSERT_FALSE(state_.open_error()) << *state_.open_error(); }

    // Each call is its own write that is committed before returning, so a later counter_bootstrap
    // sees the row.
    void run(const std::string& sql, storage::SqlParams params = {}) {
        auto write = begin_counter_write(state_);
        ASSERT_TRUE(write) << write.message();
        auto ran = write->connection().execute(sql, params);
        ASSERT_TRUE(ran) << ran.message();
        ASSERT_TRUE(write->commit());
    }

    void add_account(const std::string& id, const std::string& name, const std::string& role,
                     int active) {
        // Hash, salt and timestamps are placeholders; only id, name, role and the active flag
        // matter to these tests.
        run("INSERT INTO counter_accounts (id,full_name,pin_hash,pin_salt,role,active,created_at,"
            "updated_at) VALUES (?,?,'h','s',?,?,'t','t')",
            {id, name, role, active});
    }

    std::string reply() {
        auto answer = counter_bootstrap(state_, session_);
        if (!answer) return "refused: " + answer.message();
        return wire::encode_reply(*answer).text;
    }

    TempFolder folder_;
    DatabaseState state_;
    CounterSession session_;
};

TEST_F(CounterBootstrap, ANewDatabaseAsksForTheFirstAdministrator) {
    // An empty account table means setup is required and the accounts array is empty.
    EXPECT_EQ(reply(),
              "{\"setupRequired\":true,\"authenticated\":false,\"account\":null,\"accounts\":[],"
              "\"warning\":null,\"restorePending\":false}");
}

TEST_F(CounterBootstrap, ListsActiveAccountsByRoleThenNameInByteOrder) {
    add_account("s1", "amy", "staff", 1);
    add_account("s2", "Zed \"Z\"", "staff", 1);
    add_account("a1", "Meera", "admin", 1);
    add_account("s3", "Gone", "staff", 0);
    // The inactive s3 is left out. Admins come first. Staff then sort by name in byte order, so
    // "Zed" ('Z' is 0x5A) precedes "amy" ('a' is 0x61). The quotes in the name are escaped in the
    // JSON.
    EXPECT_EQ(reply(),
              "{\"setupRequired\":false,\"authenticated\":false,\"account\":null,\"accounts\":["
              "{\"id\":\"a1\",\"fullName\":\"Meera\",\"role\":\"admin\",\"active\":true},"
              "{\"id\":\"s2\",\"fullName\":\"Zed \\\"Z\\\"\",\"role\":\"staff\",\"active\":true},"
              "{\"id\":\"s1\",\"fullName\":\"amy\",\"role\":\"staff\",\"active\":true}],"
              "\"warning\":null,\"restorePending\":false}");
}

TEST_F(CounterBootstrap, OnlyDeactivatedAccountsNeedNoSetup) {
    add_account("s3", "Gone", "staff", 0);
    auto answer = counter_bootstrap(state_, session_);
    ASSERT_TRUE(answer);
    // Any account row, active or not, ends first-run setup, yet none is listed.
    EXPECT_FALSE(answer->setup_required);
    EXPECT_TRUE(answer->accounts.empty());
}

TEST_F(CounterBootstrap, ASwitchedOffAccountIsNoLongerSignedIn) {
    add_account("a1", "Meera", "admin", 1);
    add_account("s1", "Ravi", "staff", 1);
    // The session names s1, which is then switched off. Bootstrap reports nobody signed in and
    // lists only a1.
    session_.set({"s1", Role::staff});
    run("UPDATE counter_accounts SET active=0 WHERE id='s1'");
    auto answer = counter_bootstrap(state_, session_);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->authenticated);
    EXPECT_FALSE(answer->account);
    ASSERT_EQ(answer->accounts.size(), 1u);
    EXPECT_EQ(answer->accounts[0].id, "a1");
}

TEST_F(CounterBootstrap, NobodyCountsAsSignedInWhenTheSessionCannotBeUsed) {
    add_account("a1", "Meera", "admin", 1);
    session_.set({"a1", Role::admin});
    // Three unusable sessions: one cleared as counter_lock does, one naming an id absent from the
    // table, and one marked broken. None counts as signed in.
    clear_counter_session(session_);  // counter_lock
    EXPECT_FALSE(counter_bootstrap(state_, session_)->authenticated);

    session_.set({"removed", Role::staff});
    auto answer = counter_bootstrap(state_, session_);
    EXPECT_FALSE(answer->authenticated);
    EXPECT_FALSE(answer->account);
    EXPECT_EQ(session_.account()->account_id, "removed");  // the session is left as it was

    session_.set({"a1", Role::admin});
    session_.mark_broken();
    EXPECT_FALSE(counter_bootstrap(state_, session_)->authenticated);
}

TEST_F(CounterBootstrap, JoinsTheStartUpNoticeAndTheBackupFailure) {
    struct Case {
        std::optional<std::string> notice;
        std::optional<std::string> backup_error;
        std::optional<std::string> warning;
    };
    const std::string sentence =
        "The last automatic backup failed: disk full. Open Admin > "
        "Backups to check.";
    // An empty stored backup error adds nothing. A notice and a backup failure are joined with one
    // space. A whitespace-only error is not trimmed, giving two spaces before the full stop.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {std::nullopt, "", std::nullopt},
        {"Restore rejected.", "", "Restore rejected."},
        {std::nullopt, "disk full", sentence},
        {"Restore rejected.", "disk full", "Restore rejected. " + sentence},
        {std::nullopt, " ", "The last automatic backup failed:  . Open Admin > Backups to check."},
    };
    for (const Case& c : cases) {
        state_.startup_notice = c.notice;
        // The setting is deleted on every pass so one case's backup error cannot leak into the
        // next.
        run("DELETE FROM app_settings WHERE key='backup_last_error'");
        if (c.backup_error) {
            run("INSERT INTO app_settings (key,value,updated_at) VALUES "
                "('backup_last_error',?,'t')",
                {*c.backup_error});
        }
        EXPECT_EQ(counter_bootstrap(state_, session_)->warning, c.warning);
    }
}

TEST_F(CounterBootstrap, ShowsTheWholeFileCheckFailureBetweenTheNoticeAndTheBackupFailure) {
    run("INSERT INTO app_settings (key,value,updated_at) VALUES "
        "('backup_last_error','disk full','t')");
    state_.startup_notice = "Restore rejected.";
    // A write refusal's reason goes between the start-up notice and the backup failure.
    state_.write_refusal->refuse("The database failed SQLite integrity_check.");
    EXPECT_EQ(counter_bootstrap(state_, session_)->warning,
              "Restore rejected. The database failed SQLite integrity_check. The last automatic "
              "backup failed: disk full. Open Admin > Backups to check.");
}

TEST_F(CounterBootstrap, ReportsAStagedRestore) {
    auto staged = folder_ / "laundry.restore.pending.db";
    std::ofstream(staged) << "left beside the database";
    EXPECT_TRUE(counter_bootstrap(state_, session_)->restore_pending);
    std::filesystem::remove(staged);
    EXPECT_FALSE(counter_bootstrap(state_, session_)->restore_pending);
    state_.restore_staged->store(true);
    EXPECT_TRUE(counter_bootstrap(state_, session_)->restore_pending);
}

TEST_F(CounterBootstrap, AnAccountRowThatCannotBeReadIsADatabaseError) {
    // x'41' stores a BLOB in full_name. Reading it fails the whole bootstrap with a database error
    // naming the column.
    run("INSERT INTO counter_accounts (id,full_name,pin_hash,pin_salt,role,created_at,updated_at) "
        "VALUES ('b1',x'41','h','s','staff','t','t')");
    EXPECT_EQ(reply(),
              "refused: Local counter database error: column \"full_name\" holds BLOB, not TEXT");
}

TEST(CounterBootstrapUnavailable, AnswersTheOpenErrorWordForWord) {
    // With the database unavailable, bootstrap answers the open reason behind the fixed prefix.
    DatabaseState state = DatabaseState::unavailable("no home folder");
    CounterSession session;
    EXPECT_EQ(counter_bootstrap(state, session).message(),
              "Could not find the local database directory: no home folder");
}

// Texts are joined with one space, untrimmed, so "" and "b" give " b". An absent side is skipped,
// and two absent sides give no notice.
TEST(JoinNotices, NeverTrimsOrDropsEmptyTexts) {
    EXPECT_EQ(join_notices("a", "b"), std::optional<std::string>("a b"));
    EXPECT_EQ(join_notices("", "b"), std::optional<std::string>(" b"));
    EXPECT_EQ(join_notices(std::nullopt, "b"), std::optional<std::string>("b"));
    EXPECT_EQ(join_notices("a", std::nullopt), std::optional<std::string>("a"));
    EXPECT_EQ(join_notices(std::nullopt, std::nullopt), std::nullopt);
}

}  // namespace
}  // namespace tavoline
