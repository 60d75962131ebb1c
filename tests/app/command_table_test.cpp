// The program's table, joined from the subsystems' lists: every command of the surface, once.

#include <gtest/gtest.h>

#include <set>

#include "app/command_table.h"

namespace tavoline {
namespace {

TEST(CommandTable, HoldsExactlySeventyFiveDistinctNames) {
    auto names = command_table().names();
    EXPECT_EQ(names.size(), 75u);
    std::set<std::string_view> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), 75u);
    for (auto name : names) EXPECT_EQ(name.rfind("counter_", 0), 0u) << name;
}

}  // namespace
}  // namespace tavoline
