// First-run setup and sign-in: who gets signed in, what is stored, and the lock-out.

#include <gtest/gtest.h>

#include <thread>

#include "accounts/first_run_setup.h"
#include "accounts/sign_in.h"
#include "session/session_checks.h"
#include "testing/counter_database.h"

namespace tavoline {
namespace {

using namespace std::chrono_literals;

// Folds a result into one comparable string, "account <id>" on success and the refusal text
// otherwise, so a success and a refusal can each be checked with a single EXPECT_EQ.
std::string message(const Result<CounterAccount>& result) {
    return result ? "account " + result->id : result.message();
}

// The tests use the shared counter database fixture's state_, session_ and its exec, text, count
// and add_account helpers.
class FirstRunSetup : public testing::CounterDatabase {};

TEST_F(FirstRunSetup, CreatesTheSignedInAdministratorOnce) {
    auto account = counter_setup_admin(state_, session_, {"  Asha Admin \n", "2468"});
    ASSERT_TRUE(account) << account.message();
    EXPECT_EQ(account->full_name, "Asha Admin");
    EXPECT_EQ(account->role, Role::admin);
    EXPECT_TRUE(account->active);
    // Setup does more than store the account: it also signs the new administrator in, with the
    // same id and the admin role.
    auto signed_in = current_session(state_, session_);
    ASSERT_TRUE(signed_in);
    EXPECT_EQ(signed_in->account_id, account->id);
    EXPECT_EQ(signed_in->role, Role::admin);

    const std::string id = account->id;
    // The stored row starts active, with no failed attempts and no lock ('-' stands for NULL). It
    // has a 64-character PIN hash and a 36-character salt.
    EXPECT_EQ(text("SELECT full_name||'|'||role||'|'||active||'|'||failed_attempts||'|'||"
                   "ifnull(locked_until,'-')||'|'||length(pin_hash)||'|'||length(pin_salt) AS v "
                   "FROM counter_accounts"),
              "Asha Admin|admin|1|0|-|64|36");
    // Creation writes one audit row, in which the new account is both the actor and the entity and
    // the details are an empty JSON object.
    EXPECT_EQ(text("SELECT actor_id||'|'||action||'|'||entity_type||'|'||entity_id||'|'||"
                   "details_json AS v FROM counter_audit"),
              id + "|created|account|" + id + "|{}");
    // The account is mirrored into local_users under the same id and name. One timestamp is shared
    // by the account's created_at, the mirror's created_at and the audit row's created_at, which
    // also equals the account's updated_at.
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_accounts a JOIN local_users u USING(id) JOIN "
                    "counter_audit l ON l.actor_id=a.id WHERE a.created_at=u.created_at AND "
                    "a.updated_at=l.created_at AND u.full_name=a.full_name"),
              1);

    // The older table must not hold a digest of the real PIN under its salt.
    auto salt = text("SELECT pin_salt AS v FROM local_users");
    EXPECT_NE(text("SELECT pin_hash AS v FROM local_users"), legacy_pin_hash("2468", salt));

    // A second setup is refused even with identical input, and no second account row appears.
    auto again = counter_setup_admin(state_, session_, {"Asha Admin", "2468"});
    EXPECT_EQ(message(again), "The local administrator is already configured.");
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_accounts"), 1);
}

// Two rows already in local_users: 'newer' from 2023 and 'oldest' from 2022. Setup adopts the one
// with the earliest created_at rather than creating a new id. It renames it, keeps its created_at
// and moves its updated_at forward. No row is added.
TEST_F(FirstRunSetup, AdoptsTheOldestOlderUser) {
    exec(
        "INSERT INTO local_users(id,full_name,pin_hash,pin_salt,role,created_at,updated_at) "
        "VALUES('newer','N','h','s','admin','2023-05-01T00:00:00+00:00','2023-05-01T00:00:00+00:00'"
        "),"
        "('oldest','O','h','s','admin','2022-01-01T00:00:00+00:00','2022-01-01T00:00:00+00:00')");
    auto account = counter_setup_admin(state_, session_, {"Owner", "1234"});
    ASSERT_TRUE(account) << account.message();
    EXPECT_EQ(account->id, "oldest");
    EXPECT_EQ(text("SELECT full_name||'|'||created_at||'|'||(updated_at>created_at) AS v FROM "
                   "local_users WHERE id='oldest'"),
              "Owner|2022-01-01T00:00:00+00:00|1");
    EXPECT_EQ(count("SELECT COUNT(*) FROM local_users"), 2);
}

TEST_F(FirstRunSetup, CountsInactiveAccountsToo) {
    // The last add_account argument is the active flag. An inactive account alone still counts as
    // an existing administrator setup.
    add_account("a", "Old", "admin", "1234", 0);
    EXPECT_EQ(message(counter_setup_admin(state_, session_, {"New", "1234"})),
              "The local administrator is already configured.");
}

// No fixture, and the database state is unavailable. The first two inputs still get their
// validation messages, so both checks run before any database access. "123" has only three digits,
// and " " trims to an empty name. Only fully valid input reaches the open error.
TEST(FirstRunSetupRules, InputIsCheckedBeforeTheDatabase) {
    DatabaseState unavailable = DatabaseState::unavailable("gone");
    CounterSession session;
    EXPECT_EQ(message(counter_setup_admin(unavailable, session, {"Asha", "123"})),
              "PIN must contain 4 to 8 digits.");
    EXPECT_EQ(message(counter_setup_admin(unavailable, session, {" ", "1234"})),
              "Enter a staff name under 100 characters.");
    EXPECT_EQ(message(counter_setup_admin(unavailable, session, {"Asha", "1234"})),
              "Could not find the local database directory: gone");
}

class SignIn : public testing::CounterDatabase {
  protected:
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
        add_account("staff-1", "Ravi", "staff", "1357");
    }
    // Returns "failed_attempts|locked_until" for one account, with '-' when there is no lock.
    std::string counters(const std::string& id = "staff-1") {
        return text(
            "SELECT failed_attempts||'|'||ifnull(locked_until,'-') AS v FROM "
            "counter_accounts WHERE id='" +
            id + "'");
    }
    const std::string locked_text_ =
        "This account is locked for a few minutes after too many wrong PINs. Wait 5 minutes and "
        "try again.";
};

// The clock is fixed at 2024-05-01 10:20:30 UTC. The first four wrong PINs only count. The fifth
// also sets locked_until to start + 5 min, which is 10:25:30.
TEST_F(SignIn, FifthWrongPinLocksForFiveMinutes) {
    const SystemTime start =
        SystemTime(std::chrono::sys_days(std::chrono::year{2024} / 5 / 1)) + 10h + 20min + 30s;
    FixedClock clock(start);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        EXPECT_EQ(message(counter_login(state_, session_, "staff-1", "0000")),
                  "Incorrect name or PIN.");
    }
    EXPECT_EQ(counters(), "4|-");
    EXPECT_EQ(message(counter_login(state_, session_, "staff-1", "0000")),
              "Incorrect name or PIN.");
    EXPECT_EQ(counters(), "5|2024-05-01T10:25:30+00:00");

    // At 299 s the lock is still in force. Even the correct PIN is refused with the lock text, the
    // counters stay as they were and nobody is signed in.
    clock.advance(299s);
    EXPECT_EQ(message(counter_login(state_, session_, "staff-1", "1357")), locked_text_);
    EXPECT_EQ(counters(), "5|2024-05-01T10:25:30+00:00");
    EXPECT_FALSE(session_.account().has_value());

    clock.advance(1s);  // the lock end itself is no longer locked
    // At exactly 300 s the correct PIN succeeds. Success resets the counters to "0|-", fills the
    // session, and writes no audit row.
    EXPECT_EQ(message(counter_login(state_, session_, "staff-1", "1357")), "account staff-1");
    EXPECT_EQ(counters(), "0|-");
    EXPECT_EQ(session_.account()->account_id, "staff-1");
    EXPECT_EQ(session_.account()->role, Role::staff);
    EXPECT_EQ(count("SELECT COUNT(*) FROM counter_audit"), 0);
}

TEST_F(SignIn, WrongPinAfterALapsedLockRelocksAtOnce) {
    // The clock is at 2024-01-01 00:00, one minute after the stored lock ended. The attempt count
    // is not reset when a lock lapses: the next wrong PIN takes it from 5 to 6 and immediately
    // locks again until 00:05.
    FixedClock clock(SystemTime(std::chrono::sys_days(std::chrono::year{2024} / 1 / 1)));
    exec(
        "UPDATE counter_accounts SET failed_attempts=5,locked_until='2023-12-31T23:59:00+00:00' "
        "WHERE id='staff-1'");
    EXPECT_EQ(message(counter_login(state_, session_, "staff-1", "1111")),
              "Incorrect name or PIN.");
    EXPECT_EQ(counters(), "6|2024-01-01T00:05:00+00:00");
}

TEST_F(SignIn, WrongPinsSentTogetherAllCount) {
    exec("UPDATE counter_accounts SET failed_attempts=3 WHERE id='staff-1'");
    // One answer slot per thread. Each lambda writes only its own element, so the threads never
    // share a string.
    std::vector<std::string> answers(3);
    std::vector<std::thread> attempts;
    for (auto& answer : answers) {
        attempts.emplace_back(
            [&] { answer = message(counter_login(state_, session_, "staff-1", "9999")); });
    }
    for (auto& attempt : attempts) attempt.join();
    // The fourth and fifth wrong PINs count; whichever comes after the lock is refused by it.
    EXPECT_EQ(count("SELECT failed_attempts FROM counter_accounts WHERE id='staff-1'"), 5);
    // Starting from 3 failures, three concurrent wrong PINs must end as two "incorrect" answers
    // (the 4th and 5th failures) and one lock refusal. This only holds if each attempt's check and
    // increment are serialized against the others.
    EXPECT_EQ(std::count(answers.begin(), answers.end(), "Incorrect name or PIN."), 2);
    EXPECT_EQ(std::count(answers.begin(), answers.end(), locked_text_), 1);
}

TEST_F(SignIn, RefusalsThatCountNothing) {
    // 'off' is inactive, with 7 failures and a lock far in the future. It is used to see which
    // refusal wins and whether its counters move.
    exec(
        "INSERT INTO counter_accounts(id,full_name,pin_hash,pin_salt,role,active,created_at,"
        "updated_at,failed_attempts,locked_until) VALUES('off','Off','h','s','staff',0,'t','t',7,"
        "'9999-01-01T00:00:00+00:00')");
    struct Case {
        const char* id;
        const char* pin;
        const char* expected;
    };
    // None of these count as an attempt. A 9-digit PIN, a letter and a leading space are malformed
    // PINs. An unknown id gets the same wording as a wrong PIN. For 'off', the inactive message is
    // reported despite its lock.
    const Case cases[] = {
        {"staff-1", "123456789", "Incorrect name or PIN."},
        {"staff-1", "12a4", "Incorrect name or PIN."},
        {"staff-1", " 1357", "Incorrect name or PIN."},
        {"nobody", "1357", "Incorrect name or PIN."},
        {"off", "1357", "This account is inactive."},
    };
    for (const Case& c : cases) {
        // Labels any failure inside the loop with the case's id and PIN.
        SCOPED_TRACE(std::string(c.id) + " " + c.pin);
        EXPECT_EQ(message(counter_login(state_, session_, c.id, c.pin)), c.expected);
    }
    EXPECT_EQ(counters(), "0|-");
    // The inactive account's counters and lock are left exactly as seeded.
    EXPECT_EQ(counters("off"), "7|9999-01-01T00:00:00+00:00");
    // An empty PIN is a wrong PIN like any other.
    EXPECT_EQ(message(counter_login(state_, session_, "staff-1", "")), "Incorrect name or PIN.");
    // Unlike the malformed PINs above, the empty PIN raised the failure count from 0 to 1.
    EXPECT_EQ(counters(), "1|-");
}

TEST_F(SignIn, LegacyHashIsUpgradedAtTheFirstSignIn) {
    // Gives admin-1 a digest in the older scheme under the salt 'old-salt', plus three earlier
    // failures and an old updated_at.
    exec("UPDATE counter_accounts SET pin_hash='" + legacy_pin_hash("2468", "old-salt") +
         "',pin_salt='old-salt',failed_attempts=3,updated_at='2020-01-01T00:00:00+00:00' WHERE "
         "id='admin-1'");
    EXPECT_EQ(message(counter_login(state_, session_, "admin-1", "2468")), "account admin-1");
    // A successful sign-in with the older digest rewrites it into the current 64/36-character
    // form. It also resets the failures and moves updated_at forward.
    EXPECT_EQ(text("SELECT length(pin_hash)||'|'||length(pin_salt)||'|'||failed_attempts||'|'||"
                   "(updated_at>'2020-01-01T00:00:00+00:00') AS v FROM counter_accounts WHERE "
                   "id='admin-1'"),
              "64|36|0|1");
    auto salt = text("SELECT pin_salt AS v FROM counter_accounts WHERE id='admin-1'");
    // The stored digest is now exactly hash_pin of the PIN under the newly stored salt.
    EXPECT_EQ(text("SELECT pin_hash AS v FROM counter_accounts WHERE id='admin-1'"),
              hash_pin("2468", salt));
    clear_counter_session(session_);
    // After signing out, the same PIN still works against the upgraded hash.
    EXPECT_EQ(message(counter_login(state_, session_, "admin-1", "2468")), "account admin-1");
}

TEST_F(SignIn, SecondSignInReplacesTheFirst) {
    auto staff = counter_login(state_, session_, "staff-1", "1357");
    ASSERT_TRUE(staff) << staff.message();
    EXPECT_EQ(staff->full_name, "Ravi");
    // Signing in again without clearing the session replaces the staff account with the
    // administrator's id and role.
    auto admin = counter_login(state_, session_, "admin-1", "1234");
    ASSERT_TRUE(admin) << admin.message();
    EXPECT_EQ(session_.account()->account_id, "admin-1");
    EXPECT_EQ(session_.account()->role, Role::admin);
}

TEST(SignInRules, LockIsComparedAsStoredText) {
    // now is 2024-01-01T00:05:00+00:00. A lock counts only while its stored text sorts after now's
    // text. An equal value is unlocked. At the minute digit, "04:59.999" sorts before "05", so it
    // is unlocked. For ".001", '.' sorts above '+', and a trailing space makes the string longer
    // than an equal prefix, so both of those are locked.
    FixedClock clock(SystemTime(std::chrono::sys_days(std::chrono::year{2024} / 1 / 1)) + 5min);
    EXPECT_FALSE(account_is_locked(std::nullopt));
    EXPECT_FALSE(account_is_locked("2024-01-01T00:05:00+00:00"));
    EXPECT_FALSE(account_is_locked("2024-01-01T00:04:59.999+00:00"));
    EXPECT_TRUE(account_is_locked("2024-01-01T00:05:00.001+00:00"));
    EXPECT_TRUE(account_is_locked("2024-01-01T00:05:00+00:00 "));
    EXPECT_EQ(incorrect_name_or_pin_error(), "Incorrect name or PIN.");
}

}  // namespace
}  // namespace tavoline
