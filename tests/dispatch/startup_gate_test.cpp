/*
 * Checks that StartupGate runs work at once when no start is under way, and holds work handed in
 * between begin and finish. Held work then runs once, in arrival order, on the first finish. The
 * progress reply reflects the step reported during the start.
 */
#include "dispatch/startup_gate.h"

#include <gtest/gtest.h>

#include <vector>

namespace tavoline {
namespace {

TEST(StartupGate, HoldsWorkDuringAStartAndRunsItOnceInArrivalOrder) {
    StartupGate gate;
    std::vector<int> ran;
    gate.when_started([&] { ran.push_back(0); });
    EXPECT_EQ(ran, std::vector<int>{0}) << "no start under way: at once";

    gate.begin();
    gate.report("Copying the file aside before the upgrade", true);
    for (int i = 1; i <= 3; ++i) gate.when_started([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(ran, std::vector<int>{0});
    EXPECT_EQ(
        startup_progress_reply(gate.progress()).json,
        R"({"preparing":true,"upgrading":true,"step":"Copying the file aside before the upgrade"})");

    gate.finish();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    gate.finish();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3})) << "a second finish runs nothing again";
    gate.when_started([&] { ran.push_back(4); });
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    // After finish the step is cleared and preparing is false, while upgrading stays true as last
    // reported.
    EXPECT_EQ(startup_progress_reply(gate.progress()).json,
              R"({"preparing":false,"upgrading":true,"step":null})");
}

}  // namespace
}  // namespace tavoline
