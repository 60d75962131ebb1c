#pragma once
// Worker threads for command tasks. A command may wait minutes for a printer, so the pool grows
// whenever a task arrives and no worker is idle: a waiting command never holds up the others.
// Workers above the resident count leave after a spell of idleness.
// When the system refuses a new thread (a process limit reached), the task waits in the queue for
// a worker that exists; only when there is none at all is it refused.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>

namespace tavoline {

// What a caller answers for a task that `spawn` refused.
inline constexpr std::string_view kNoWorkerText =
    "The program could not start work on this request: the system allows no more threads for "
    "it. Close other programs and try again.";

class TaskRuntime {
  public:
    explicit TaskRuntime(std::size_t resident_workers = 4,
                         std::chrono::milliseconds idle_exit = std::chrono::seconds(30));
    ~TaskRuntime();
    TaskRuntime(const TaskRuntime&) = delete;
    TaskRuntime& operator=(const TaskRuntime&) = delete;

    // Starts the task; nothing waits for it and nothing can cancel it. False, with the task
    // dropped unrun, only when no worker exists and none could be started.
    [[nodiscard]] bool spawn(std::function<void()> task);

    std::size_t worker_count() const;

  private:
    void worker_loop();

    // Fixed at construction: read without the lock.
    const std::size_t resident_workers_;
    const std::chrono::milliseconds idle_exit_;

    // `mutex_` guards every field below it. A task never runs under it, and a finished task's
    // captured state is released before it is taken again.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable all_exited_;
    std::deque<std::function<void()>> queue_;
    std::size_t workers_ = 0;
    std::size_t idle_ = 0;
    bool stopping_ = false;
};

}  // namespace tavoline
