#pragma once
// A prepared database in a private folder, the session, and accounts written straight into the
// tables, so that a test hashes a PIN only when it signs in.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "accounts/account_pins.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/preparation.h"
#include "support/clock.h"
#include "testing/temp_folder.h"
#include "testing/test_databases.h"

namespace tavoline::testing {

inline constexpr const char* kTestSalt = "00000000-0000-4000-8000-000000000000";

// hash_pin with the test salt, made once per PIN for the whole test binary.
inline const std::string& test_pin_hash(const std::string& pin) {
    static std::map<std::string, std::string> hashes;
    auto found = hashes.find(pin);
    if (found == hashes.end()) found = hashes.emplace(pin, hash_pin(pin, kTestSalt)).first;
    return found->second;
}

class CounterDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        state_ = storage::prepare_database(folder_ / "laundry.db");
        ASSERT_EQ(state_.open_error(), nullptr) << *state_.open_error();
    }

    storage::Connection& writer() {
        if (!lease_) {
            auto lease = std::get<DatabasePools>(state_.open_result).writer->acquire();
            EXPECT_TRUE(lease) << lease.message();
            lease_.emplace(std::move(*lease));
        }
        return lease_->get();
    }
    // Gives the test's own writer connection back before the code under test needs it.
    void release_writer() { lease_.reset(); }

    // An account as the program would have stored it, with `pin` under the test salt.
    void add_account(const std::string& id, const std::string& name, const std::string& role,
                     const std::string& pin = "1234", int active = 1,
                     const std::string& created_at = "2024-01-01T00:00:00+00:00") {
        auto added = writer().execute(
            "INSERT INTO counter_accounts(id,full_name,pin_hash,pin_salt,role,active,created_at,"
            "updated_at) VALUES(?,?,?,?,?,?,?,?)",
            {id, name, test_pin_hash(pin), kTestSalt, role, active, created_at, created_at});
        ASSERT_TRUE(added) << added.message();
        auto user = writer().execute(
            "INSERT INTO local_users(id,full_name,pin_hash,pin_salt,role,created_at,updated_at) "
            "VALUES(?,?,'x','y','admin',?,?)",
            {id, name, created_at, created_at});
        ASSERT_TRUE(user) << user.message();
        release_writer();
    }

    // The column `v` of the first row: its text, "<null>", or "<none>" without a row.
    std::string text(const std::string& sql) {
        auto row = writer().query_first(sql);
        EXPECT_TRUE(row) << sql << ": " << (row ? "" : row.message());
        std::string value = "<none>";
        if (row && *row) {
            auto read = (*row)->optional_text("v");
            EXPECT_TRUE(read) << sql;
            if (read) value = read->value_or("<null>");
        }
        release_writer();
        return value;
    }

    std::int64_t count(const std::string& sql) {
        auto value = integer(writer(), sql);
        release_writer();
        return value;
    }

    void exec(const std::string& sql) {
        testing::exec(writer(), sql);
        release_writer();
    }

    TempFolder folder_;
    DatabaseState state_;
    CounterSession session_;
    std::optional<storage::PooledConnection> lease_;
};

}  // namespace tavoline::testing
