// A read-only command's read: the session refused or confirmed as the other checks do, every
// statement on one snapshot, and each new read seeing the last commit, also on a connection that
// served an earlier read.

#include <gtest/gtest.h>

#include "session/command_read.h"
#include "session/session_checks.h"
#include "testing/counter_database.h"

namespace tavoline {
namespace {

// Each test starts with one admin account and one staff account, which the session checks look up.
class CommandReads : public testing::CounterDatabase {
  protected:
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
        add_account("staff-1", "Ravi", "staff");
    }

    // Folding a success into "read as <id>" lets each case compare a single string.
    std::string outcome(const Result<CommandRead>& read) {
        return read ? "read as " + read->account.account_id : read.message();
    }
    // The name is read through the given connection, so a test can see what that particular read
    // observes.
    std::string account_name(storage::Connection& connection) {
        auto row = connection.query_first("SELECT full_name FROM counter_accounts WHERE id=?",
                                          {"staff-1"});
        EXPECT_TRUE(row && *row);
        return row && *row ? *(*row)->text("full_name") : "";
    }
};

TEST_F(CommandReads, RefusesAsTheSessionChecksDo) {
    struct Case {
        const char* signed_in;  // nullptr: nobody
        bool admin_read;
        std::string expected;
    };
    const Case cases[] = {
        {nullptr, false, "Log in before using the local counter."},
        {"staff-1", false, "read as staff-1"},
        {"staff-1", true, "Administrator access is required to see the trash."},
        {"admin-1", true, "read as admin-1"},
    };
    for (const auto& c : cases) {
        clear_counter_session(session_);
        // The session always claims the staff role, yet admin-1 passes the admin read, so the role
        // that decides comes from the stored account.
        if (c.signed_in) ASSERT_TRUE(set_counter_session(session_, {c.signed_in, Role::staff}));
        auto read = c.admin_read ? begin_admin_read(state_, session_, "see the trash")
                                 : begin_command_read(state_, session_);
        EXPECT_EQ(outcome(read), c.expected) << (c.signed_in ? c.signed_in : "nobody");
    }

    // Signed out is said before the database is consulted.
    auto unavailable = DatabaseState::unavailable("no home folder");
    clear_counter_session(session_);
    EXPECT_EQ(outcome(begin_command_read(unavailable, session_)),
              "Log in before using the local counter.");
}

TEST_F(CommandReads, AnAccountSwitchedOffEndsTheSessionAtItsNextRead) {
    ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff}));
    ASSERT_TRUE(begin_command_read(state_, session_));  // leaves a connection idle in the pool
    // The account is switched off while its connection sits idle. The next read must still see the
    // change, refuse, and clear the session.
    exec("UPDATE counter_accounts SET active=0 WHERE id='staff-1'");
    EXPECT_EQ(outcome(begin_command_read(state_, session_)),
              "Log in before using the local counter.");
    EXPECT_FALSE(session_.account());
}

// In each round, an update committed while a read is open stays invisible to that read. Once the
// read ends, the next read, which may reuse the pooled connection, sees the new name; three rounds
// check this holds each time.
TEST_F(CommandReads, OneSnapshotForTheReadAndTheLastCommitForTheNext) {
    ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff}));
    for (const char* name : {"Ravi K", "Ravi Kumar", "R. Kumar"}) {
        {
            auto read = begin_command_read(state_, session_);
            ASSERT_TRUE(read) << read.message();
            const std::string before = account_name(read->connection());
            exec(std::string("UPDATE counter_accounts SET full_name='") + name +
                 "' WHERE id='staff-1'");
            EXPECT_EQ(account_name(read->connection()), before);
        }
        auto next = begin_command_read(state_, session_);
        ASSERT_TRUE(next) << next.message();
        EXPECT_EQ(account_name(next->connection()), name);
    }
}

}  // namespace
}  // namespace tavoline
