#pragma once
// A migrated database with the seeded catalogue, an administrator and a staff account, and the
// administrator signed in.

#include <string>

#include "session/session_checks.h"
#include "testing/counter_database.h"
#include "wire/json_value.h"
#include "wire/reply_encoder.h"

namespace tavoline::testing {

class CatalogueDatabase : public CounterDatabase {
  protected:
    void SetUp() override {
        CounterDatabase::SetUp();
        add_account("admin-1", "Asha", "admin");
        add_account("staff-1", "Bina", "staff");
        ASSERT_TRUE(set_counter_session(session_, {"admin-1", Role::admin}));
    }
    void sign_in_staff() { ASSERT_TRUE(set_counter_session(session_, {"staff-1", Role::staff})); }

    // Every audit row as "action entity_id details", in insertion order, joined by "; ".
    std::string audit_rows() {
        return text(
            "SELECT ifnull(group_concat(action||' '||entity_id||' '||details_json,'; '),'') AS v "
            "FROM (SELECT * FROM counter_audit ORDER BY rowid)");
    }

    template <class T>
    static std::string json_of(const T& value) {
        return wire::encode_reply(value).text;
    }

    FixedClock clock_{SystemTime(std::chrono::sys_days(std::chrono::year{2026} / 1 / 5)) +
                      std::chrono::hours(9)};
    const std::string now_ = "2026-01-05T09:00:00.000Z";
};

}  // namespace tavoline::testing
