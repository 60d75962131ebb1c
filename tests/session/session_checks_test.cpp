// The session checks every command makes, and the audit rows every change writes.

#include <gtest/gtest.h>

#include "app/bootstrap.h"
#include "session/audit_writer.h"
#include "session/session_checks.h"
#include "testing/counter_database.h"

namespace tavoline {
namespace {

class SessionChecks : public testing::CounterDatabase {
  protected:
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
        add_account("staff-1", "Ravi", "staff");
    }

    // Collapses a session result into one string so each check is a single comparison. Success
    // gives "signed in as" plus the account id, so a test also learns which account passed.
    // Failure gives the refusal text.
    std::string message(const Result<SessionAccount>& result) {
        return result ? "signed in as " + result->account_id : result.message();
    }
};

// The same "Log in" refusal must appear before any sign-in and after clear_counter_session, so
// locking the counter returns it to its starting state.
TEST_F(SessionChecks, NobodySignedInBeforeSignInAndAfterLock) {
    EXPECT_EQ(message(current_session(state_, session_)), "Log in before using the local counter.");
    ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff}));
    EXPECT_EQ(message(current_session(state_, session_)), "signed in as staff-1");
    clear_counter_session(session_);
    EXPECT_EQ(message(current_session(state_, session_)), "Log in before using the local counter.");
}

// A second set_counter_session neither fails nor stacks; current_session reports only the later
// account.
TEST_F(SessionChecks, LaterSignInReplacesTheEarlierOne) {
    ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff}));
    ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin}));
    EXPECT_EQ(message(current_session(state_, session_)), "signed in as admin-1");
}

// After mark_broken, every entry point answers with the same unavailable text instead of a role or
// login refusal: reading, admin checks outside and inside a write, and signing in again.
TEST_F(SessionChecks, BrokenSessionIsUnavailableEverywhere) {
    ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin}));
    session_.mark_broken();
    const std::string unavailable = "Counter session is unavailable.";
    EXPECT_EQ(message(current_session(state_, session_)), unavailable);
    EXPECT_EQ(message(require_admin(state_, session_, "view sales")), unavailable);
    Status set = set_counter_session(session_, {"staff-1", Role::staff});
    EXPECT_EQ(set ? "" : set.message(), unavailable);
    // The write transaction itself still opens, so the refusal below comes from the session and
    // not from the database.
    auto transaction = begin_counter_write(state_);
    ASSERT_TRUE(transaction);
    EXPECT_EQ(message(require_active_admin(*transaction, session_, "void a payment")), unavailable);
}

// Each phrase is placed unchanged between "to" and the full stop. The list therefore fixes the
// wording a staff member sees for every administrator action, and the in-write check uses the same
// wording.
TEST_F(SessionChecks, StaffAreRefusedEveryAdministratorActionByItsPhrase) {
    ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff}));
    for (const char* phrase : {"restore a backup",
                               "view the sales staff filter",
                               "view sales transactions",
                               "view sales orders",
                               "view the sales graph",
                               "view sales",
                               "view the dashboard",
                               "view discounts",
                               "change discounts",
                               "change the rate card",
                               "edit a bill",
                               "void a payment",
                               "cancel an order",
                               "move an order to the trash",
                               "restore an order from the trash",
                               "see the trash",
                               "review trash requests",
                               "dismiss a trash request",
                               "clear all orders",
                               "back up the database",
                               "view backup settings",
                               "change backup settings",
                               "change the shop settings",
                               "delete a customer",
                               "delete an expense",
                               "delete an inventory item",
                               "delete a machine",
                               "create staff accounts",
                               "change staff accounts",
                               "configure printers"}) {
        EXPECT_EQ(message(require_admin(state_, session_, phrase)),
                  "Administrator access is required to " + std::string(phrase) + ".");
    }
    auto transaction = begin_counter_write(state_);
    ASSERT_TRUE(transaction);
    EXPECT_EQ(message(require_active_admin(*transaction, session_, "void a payment")),
              "Administrator access is required to void a payment.");
}

// The role given at sign-in is ignored. An account stored as staff but signed in as admin is
// refused, and one stored as admin but signed in as staff passes, so the stored role decides each
// time.
TEST_F(SessionChecks, TheStoredRoleDecidesNotTheOneRecordedAtSignIn) {
    ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::admin}));
    EXPECT_EQ(message(require_admin(state_, session_, "view sales")),
              "Administrator access is required to view sales.");
    ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::staff}));
    EXPECT_EQ(message(require_admin(state_, session_, "view sales")), "signed in as admin-1");
}

// The account is switched off with raw SQL, not through a command, so the session has to notice on
// its next read rather than being told.
TEST_F(SessionChecks, DeactivatedAccountLosesItsSessionAtOnce) {
    ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin}));
    {
        auto transaction = begin_counter_write(state_);
        ASSERT_TRUE(transaction);
        EXPECT_EQ(message(require_active_admin(*transaction, session_, "clear all orders")),
                  "signed in as admin-1");
    }
    // While the account is active, bootstrap reports authenticated; this is the baseline for the
    // read after the update.
    auto before = counter_bootstrap(state_, session_);
    ASSERT_TRUE(before);
    EXPECT_TRUE(before->authenticated);

    exec("UPDATE counter_accounts SET active=0 WHERE id='admin-1'");
    // After deactivation, bootstrap drops both the flag and the account.
    auto after = counter_bootstrap(state_, session_);
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->authenticated);
    EXPECT_FALSE(after->account.has_value());

    {
        auto transaction = begin_counter_write(state_);
        ASSERT_TRUE(transaction);
        // Inside a write, the check answers with the login refusal rather than an administrator
        // refusal.
        EXPECT_EQ(message(require_active_admin(*transaction, session_, "clear all orders")),
                  "Log in before using the local counter.");
    }
    // The failed check clears the stored session, not only its answer. That is why switching the
    // account back on below does not restore the sign-in.
    EXPECT_FALSE(session_.account().has_value());

    // Switched on again, the account still has to sign in again.
    exec("UPDATE counter_accounts SET active=1 WHERE id='admin-1'");
    EXPECT_EQ(message(require_admin(state_, session_, "view sales")),
              "Log in before using the local counter.");
}

// An id with no account row at all is handled like a deactivated one: login refusal, and the
// session is cleared.
TEST_F(SessionChecks, AccountGoneOutsideTheProgramEndsTheSessionToo) {
    ASSERT_TRUE(set_counter_session(session_, {"ghost", Role::admin}));
    EXPECT_EQ(message(require_admin(state_, session_, "view sales")),
              "Log in before using the local counter.");
    EXPECT_FALSE(session_.account().has_value());
}

// end clears the session only when the id matches the one signed in, so ending a stale id leaves
// the current sign-in in place.
TEST_F(SessionChecks, EndingASessionSparesWhoeverSignedInSince) {
    ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff}));
    session_.end("admin-1");
    EXPECT_EQ(session_.account()->account_id, "staff-1");
    session_.end("staff-1");
    EXPECT_FALSE(session_.account().has_value());
}

// check_admin_still_active runs on the write's own connection. A staff id and an unknown id get
// the same message that an administrator deactivated mid-write gets.
TEST_F(SessionChecks, AdministratorReCheckInsideTheWrite) {
    auto transaction = begin_counter_write(state_);
    ASSERT_TRUE(transaction);
    EXPECT_TRUE(check_admin_still_active(transaction->connection(), "admin-1"));
    for (const char* id : {"staff-1", "nobody"}) {
        Status checked = check_admin_still_active(transaction->connection(), id);
        EXPECT_EQ(checked ? "" : checked.message(),
                  "The administrator session is no longer valid.");
    }
    // This update is not committed, yet the next check already fails, because the check reads
    // through the transaction's connection.
    ASSERT_TRUE(transaction->connection().execute(
        "UPDATE counter_accounts SET active=0 WHERE id='admin-1'"));
    Status gone = check_admin_still_active(transaction->connection(), "admin-1");
    EXPECT_EQ(gone ? "" : gone.message(), "The administrator session is no longer valid.");
}

// Only an administrator is added, because every audit row here names it as the actor.
class AuditTrail : public testing::CounterDatabase {
  protected:
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
    }
};

// The details go in with unsorted keys at two depths. They must come out compact with keys sorted
// at every depth and array order kept. 2.0 must stay written as a float and 3 as an integer, and
// the non-ASCII note must be stored as is with only its quotes escaped.
TEST_F(AuditTrail, DetailsAreCompactWithSortedKeysAndOneTimePerChange) {
    const std::string now = "2024-05-01T10:20:30.123456700+00:00";
    {
        auto transaction = begin_counter_write(state_);
        ASSERT_TRUE(transaction);
        auto details = wire::Json::parse(
            R"({"old":{"name":"A","phone":"9"},"new":{"phone":"8","name":"B"},"quantity":2.0,)"
            R"("orders":3,"note":"मराठी \"q\"","list":[3,1]})");
        ASSERT_TRUE(write_counter_audit(*transaction, "admin-1", "customer_updated", "customer",
                                        "c-1", details, now));
        ASSERT_TRUE(
            write_counter_audit_bare(*transaction, "admin-1", "order_saved", "order", "o-1", now));
        ASSERT_TRUE(transaction->commit());
    }
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='customer_updated'"),
              R"({"list":[3,1],"new":{"name":"B","phone":"8"},"note":"मराठी \"q\"",)"
              R"("old":{"name":"A","phone":"9"},"orders":3,"quantity":2.0})");
    // The bare writer stores an empty object, not null or an empty string.
    EXPECT_EQ(text("SELECT details_json AS v FROM counter_audit WHERE action='order_saved'"), "{}");
    // Two distinct ids for two rows shows that each call makes its own id.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT id) FROM counter_audit"), 2);
    // Both rows carry the exact time text passed in, the same actor, and an id of 36 characters.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit WHERE created_at='" + now +
                    "' AND actor_id='admin-1' AND length(id)=36"),
              2);
}

// The account change and the audit insert share one transaction that is never committed. The actor
// has no account row, so the insert fails.
TEST_F(AuditTrail, FailedInsertLeavesNeitherRowNorChange) {
    {
        auto transaction = begin_counter_write(state_);
        ASSERT_TRUE(transaction);
        ASSERT_TRUE(transaction->connection().execute(
            "UPDATE counter_accounts SET full_name='Changed' WHERE id='admin-1'"));
        Status written =
            write_counter_audit_bare(*transaction, "not-an-account", "staff_updated", "account",
                                     "admin-1", "2024-01-01T00:00:00+00:00");
        ASSERT_FALSE(written);
        // rfind at position 0 checks only that the message starts with the database error prefix,
        // whatever engine text follows.
        EXPECT_EQ(written.message().rfind("Local counter database error: ", 0), 0u)
            << written.message();
    }
    // Leaving the scope without commit must roll back both the failed audit row and the earlier
    // name change.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
    EXPECT_EQ(text("SELECT full_name AS v FROM counter_accounts WHERE id='admin-1'"), "Asha");
}

}  // namespace
}  // namespace tavoline
