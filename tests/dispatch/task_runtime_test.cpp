#include "dispatch/task_runtime.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <atomic>
#include <future>
#include <system_error>
#include <thread>
#include <vector>

#include "app/command_table.h"
#include "app/startup.h"
#include "dispatch/dispatcher.h"
#include "testing/child_process.h"
#include "testing/dispatch_harness.h"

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

// The process may start no thread at all (its limit is reached): what is queued waits for the
// worker that exists, and with no worker the call is answered with a refusal, never an abort.
TEST(TaskRuntime, AtTheProcessLimitTasksWaitForAWorkerOrAreRefused) {
    std::string failure = testing::run_in_child([]() -> std::string {
        TaskRuntime runtime(/*resident_workers=*/1);
        std::promise<void> first;
        if (!runtime.spawn([&first] { first.set_value(); }))
            return "the first worker did not start";
        first.get_future().wait();

        AppRegistry registry;
        setup_application(registry, fail("no folder in this test"), kBackupInterval);
        TaskRuntime no_workers(/*resident_workers=*/0);
        CommandDispatcher dispatcher(command_table(), registry, no_workers);

        if (!testing::become_unprivileged()) return "no unprivileged account to limit";
        rlimit one{1, 1};
        if (::setrlimit(RLIMIT_NPROC, &one) != 0) return "the process limit could not be set";
        try {
            std::thread([] {}).join();
            return "a thread could still be started under the limit";
        } catch (const std::system_error&) {
        }

        std::atomic<int> ran{0};
        std::promise<void> all_ran;
        constexpr int kTasks = 5;
        for (int i = 0; i < kTasks; ++i) {
            bool taken = runtime.spawn([&] {
                if (++ran == kTasks) all_ran.set_value();
            });
            if (!taken) return "a task was refused although a worker exists";
        }
        if (all_ran.get_future().wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
            return "queued tasks did not run on the existing worker";
        }
        if (runtime.worker_count() != 1) return "the worker count changed";

        bool ran_without_worker = false;
        if (no_workers.spawn([&] { ran_without_worker = true; })) {
            return "a task was taken with no worker to run it";
        }
        auto reply = testing::call_command(dispatcher, "counter_bootstrap", "{}");
        if (!reply.handled || reply.ok || reply.message() != kNoWorkerText) {
            return "the command was not refused plainly: " + reply.json;
        }
        return ran_without_worker ? "a refused task ran" : "";
    });
    EXPECT_EQ(failure, "");
}

}  // namespace
}  // namespace tavoline
