// The administrator's staff commands.

#include <gtest/gtest.h>

#include "accounts/sign_in.h"
#include "accounts/staff_accounts.h"
#include "session/session_checks.h"
#include "testing/counter_database.h"

namespace tavoline {
namespace {

// Folds a Status into "done" or its refusal text so outcomes compare as strings.
std::string message(const Status& result) {
    return result ? "done" : result.message();
}

// Seeds two administrators, an active staff account "bina" and an inactive "Meera" (the last
// argument is 0), and signs in as admin-1.
class StaffAccounts : public testing::CounterDatabase {
  protected:
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
        add_account("admin-2", "Zed", "admin");
        add_account("staff-b", "bina", "staff");
        add_account("staff-a", "Meera", "staff", "1234", 0);
        ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin}));
    }
    // Returns "active|failed_attempts|locked_until|updated_at" for one account, with '-' for no
    // lock.
    std::string row(const std::string& id) {
        return text(
            "SELECT active||'|'||failed_attempts||'|'||ifnull(locked_until,'-')||'|'||"
            "updated_at AS v FROM counter_accounts WHERE id='" +
            id + "'");
    }
    std::string audit() {
        return text(
            "SELECT group_concat(actor_id||' '||action||' '||entity_type||' '||entity_id||' "
            "'||details_json,'; ') AS v FROM counter_audit");
    }
    FixedClock clock_{SystemTime(std::chrono::sys_days(std::chrono::year{2024} / 5 / 1))};
    const std::string now_ = "2024-05-01T00:00:00+00:00";
};

TEST_F(StaffAccounts, OnlyAnAdministratorManagesStaff) {
    const std::string admin_only = "Administrator access is required.";
    // Signed in as staff, every command gets the administrator refusal. Even the invalid PINs "1"
    // and "x" get it, so the role is checked before the input.
    ASSERT_TRUE(set_counter_session(session_, {"staff-b", Role::staff}));
    EXPECT_EQ(counter_list_staff(state_, session_).message(), admin_only);
    EXPECT_EQ(counter_create_staff(state_, session_, {"New", "1"}).message(), admin_only);
    EXPECT_EQ(message(counter_set_staff_active(state_, session_, "staff-a", true)), admin_only);
    EXPECT_EQ(message(counter_reset_staff_pin(state_, session_, "staff-a", "x")), admin_only);
    clear_counter_session(session_);
    // With no session at all, the sign-in refusal comes first.
    EXPECT_EQ(counter_list_staff(state_, session_).message(),
              "Log in before using the local counter.");
}

TEST_F(StaffAccounts, ListsEveryAccountAdministratorsFirstThenByteOrder) {
    auto list = counter_list_staff(state_, session_);
    ASSERT_TRUE(list) << list.message();
    std::string listed;
    for (const auto& account : *list) {
        listed += account.id + (account.active ? "+ " : "- ");
    }
    // The listing includes the inactive staff-a ("-"). Staff-a precedes staff-b, and in byte order
    // uppercase "Meera" also sorts before lowercase "bina".
    EXPECT_EQ(listed, "admin-1+ admin-2+ staff-a- staff-b+ ");
}

TEST_F(StaffAccounts, CreatesActiveStaffWithTrimmedName) {
    // Trimming covers the tab as well as spaces. The new staff account is active and is mirrored
    // into local_users with the fixed clock's time.
    auto created = counter_create_staff(state_, session_, {" Ravi \t", "1357"});
    ASSERT_TRUE(created) << created.message();
    EXPECT_EQ(created->full_name, "Ravi");
    EXPECT_EQ(created->role, Role::staff);
    EXPECT_TRUE(created->active);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_accounts a JOIN local_users u USING(id) WHERE "
                    "a.full_name='Ravi' AND u.full_name='Ravi' AND a.role='staff' AND "
                    "a.created_at='" +
                    now_ + "' AND u.updated_at='" + now_ + "'"),
              1);
    // The audit row names the signed-in administrator as actor and the new account as entity.
    EXPECT_EQ(audit(), "admin-1 staff_created account " + created->id + " {}");
    // A second account of the same name is a different account.
    auto twin = counter_create_staff(state_, session_, {"Ravi", "2468"});
    ASSERT_TRUE(twin) << twin.message();
    EXPECT_NE(twin->id, created->id);
    // The new account signs in with its PIN.
    clear_counter_session(session_);
    EXPECT_TRUE(counter_login(state_, session_, created->id, "1357"));
}

TEST_F(StaffAccounts, CreationRefusesBadInputAndStoresNothing) {
    EXPECT_EQ(counter_create_staff(state_, session_, {"  ", "1234"}).message(),
              "Enter a staff name under 100 characters.");
    EXPECT_EQ(counter_create_staff(state_, session_, {"Ravi", "12ab"}).message(),
              "PIN must contain 4 to 8 digits.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_accounts"), 4);
    EXPECT_EQ(audit(), "<null>");
}

TEST_F(StaffAccounts, ChangesAreRefusedForTheWrongTarget) {
    struct Case {
        const char* target;
        const char* expected;
    };
    // The signed-in administrator's own id gets a specific refusal. Another administrator is
    // treated exactly like an unknown id, since only staff accounts are targets.
    const Case cases[] = {
        {"admin-1", "The current administrator cannot deactivate or reset their own account."},
        {"admin-2", "Staff account not found."},
        {"nobody", "Staff account not found."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(message(counter_set_staff_active(state_, session_, c.target, true)), c.expected);
        EXPECT_EQ(message(counter_reset_staff_pin(state_, session_, c.target, "1234")), c.expected);
    }
    EXPECT_EQ(audit(), "<null>");
}

TEST_F(StaffAccounts, ActivatingLiftsTheLockOutAndDeactivatingKeepsIt) {
    // Locks both staff accounts. Activating staff-a clears its failures and lock. Deactivating
    // staff-b leaves its failures and lock in place, and both changes stamp updated_at.
    exec(
        "UPDATE counter_accounts SET failed_attempts=5,locked_until='2099-01-01T00:00:00+00:00' "
        "WHERE id LIKE 'staff-%'");
    EXPECT_EQ(message(counter_set_staff_active(state_, session_, "staff-a", true)), "done");
    EXPECT_EQ(row("staff-a"), "1|0|-|" + now_);
    EXPECT_EQ(message(counter_set_staff_active(state_, session_, "staff-b", false)), "done");
    EXPECT_EQ(row("staff-b"), "0|5|2099-01-01T00:00:00+00:00|" + now_);
    // The same state again still counts as a change.
    EXPECT_EQ(message(counter_set_staff_active(state_, session_, "staff-b", false)), "done");
    EXPECT_EQ(audit(),
              "admin-1 staff_updated account staff-a {}; admin-1 staff_updated account staff-b {}; "
              "admin-1 staff_updated account staff-b {}");
}

TEST_F(StaffAccounts, NewPinClearsTheLockOutAndKeepsTheActiveFlag) {
    exec(
        "UPDATE counter_accounts SET failed_attempts=5,locked_until='2099-01-01T00:00:00+00:00' "
        "WHERE id='staff-a'");
    for (const char* bad : {"12a4", "123", "123456789"}) {
        EXPECT_EQ(message(counter_reset_staff_pin(state_, session_, "staff-a", bad)),
                  "PIN must contain 4 to 8 digits.");
    }
    EXPECT_EQ(audit(), "<null>");
    EXPECT_EQ(row("staff-a"), "0|5|2099-01-01T00:00:00+00:00|2024-01-01T00:00:00+00:00");

    EXPECT_EQ(message(counter_reset_staff_pin(state_, session_, "staff-a", "8642")), "done");
    // A valid reset clears the failures and lock but leaves the account inactive.
    EXPECT_EQ(row("staff-a"), "0|0|-|" + now_);
    EXPECT_EQ(audit(), "admin-1 pin_reset account staff-a {}");
    // The new digest matches hash_pin under the freshly stored salt. The older table's pin_hash
    // keeps the value add_account stored.
    auto salt = text("SELECT pin_salt AS v FROM counter_accounts WHERE id='staff-a'");
    EXPECT_EQ(text("SELECT pin_hash AS v FROM counter_accounts WHERE id='staff-a'"),
              hash_pin("8642", salt));
    EXPECT_EQ(text("SELECT pin_hash AS v FROM local_users WHERE id='staff-a'"), "x");
}

TEST_F(StaffAccounts, AdministratorSwitchedOffMidSessionChangesNothing) {
    // The session still names admin-1, but the account is switched off in the database. The
    // command re-reads the account, refuses as if nobody were signed in, and changes and audits
    // nothing.
    exec("UPDATE counter_accounts SET active=0 WHERE id='admin-1'");
    EXPECT_EQ(message(counter_set_staff_active(state_, session_, "staff-a", true)),
              "Log in before using the local counter.");
    EXPECT_EQ(row("staff-a"), "0|0|-|2024-01-01T00:00:00+00:00");
    EXPECT_EQ(audit(), "<null>");
}

}  // namespace
}  // namespace tavoline
