// Roles as the database and the interface spell them.

#include "records/role.h"

#include <gtest/gtest.h>

namespace tavoline {
namespace {

// The lambda selects each literal as a column named role, so read_role_column sees the literal's
// real storage type. Matching is case-sensitive, and an integer fails on its type before any name
// check.
TEST(Role, ReadsOnlyTheTwoStoredNamesExactly) {
    storage::ConnectionSettings settings;
    settings.path = ":memory:";
    auto connection = storage::Connection::open(settings);
    ASSERT_TRUE(connection);
    auto role_of = [&](const char* value) {
        auto row = (*connection)->query_first(std::string("SELECT ") + value + " AS role");
        return read_role_column(**row);
    };
    EXPECT_EQ(*role_of("'admin'"), Role::admin);
    EXPECT_EQ(*role_of("'staff'"), Role::staff);
    EXPECT_EQ(role_of("'Admin'").message(), "column \"role\" holds \"Admin\", which is no role");
    EXPECT_EQ(role_of("''").message(), "column \"role\" holds \"\", which is no role");
    EXPECT_EQ(role_of("1").message(), "column \"role\" holds INTEGER, not TEXT");
    // Each role's name reads back as the same role.
    for (Role role : {Role::admin, Role::staff}) EXPECT_EQ(role_named(role_name(role)), role);
}

}  // namespace
}  // namespace tavoline
