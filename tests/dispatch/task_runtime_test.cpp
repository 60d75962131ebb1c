#include "dispatch/task_runtime.h"

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace tavoline {
namespace {

// Every resident worker is held by a task that waits (as a print dispatch waits for its printer);
// a new task must still run.
TEST(TaskRuntime, WaitingTasksDoNotStarveNewOnes) {
    TaskRuntime runtime(/*resident_workers=*/2);
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::promise<void>> started(3);
    for (auto& s : started) {
        ASSERT_TRUE(runtime.spawn([&s, released] {
            s.set_value();
            released.wait();
        }));
    }
    for (auto& s : started) s.get_future().wait();

    std::promise<int> quick;
    ASSERT_TRUE(runtime.spawn([&quick] { quick.set_value(42); }));
    auto answer = quick.get_future();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_EQ(answer.get(), 42);
    EXPECT_GE(runtime.worker_count(), 4u);
    release.set_value();
}

TEST(TaskRuntime, ExtraWorkersLeaveWhenIdle) {
    TaskRuntime runtime(/*resident_workers=*/1, std::chrono::milliseconds(1));
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::vector<std::promise<void>> started(3);
    for (auto& s : started) {
        ASSERT_TRUE(runtime.spawn([&s, released] {
            s.set_value();
            released.wait();
        }));
    }
    for (auto& s : started) s.get_future().wait();
    release.set_value();
    // The surplus leaves on its own; the destructor then waits for the rest without hanging.
    while (runtime.worker_count() > 1) std::this_thread::yield();
    EXPECT_EQ(runtime.worker_count(), 1u);
}

}  // namespace
}  // namespace tavoline
