#include "dispatch/task_runtime.h"

#include <system_error>
#include <thread>

namespace tavoline {

TaskRuntime::TaskRuntime(std::size_t resident_workers, std::chrono::milliseconds idle_exit)
    : resident_workers_(resident_workers), idle_exit_(idle_exit) {}

TaskRuntime::~TaskRuntime() {
    std::unique_lock lock(mutex_);
    stopping_ = true;
    wake_.notify_all();
    all_exited_.wait(lock, [&] { return workers_ == 0; });
}

bool TaskRuntime::spawn(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
    if (idle_ >= queue_.size()) {
        wake_.notify_one();
        return true;
    }
    ++workers_;
    try {
        std::thread([this] { worker_loop(); }).detach();
    } catch (const std::system_error&) {
        --workers_;
        // Every worker takes from the queue before it may leave, so a worker that exists will
        // reach the task; with none, nothing ever would.
        if (workers_ == 0) {
            queue_.pop_back();
            return false;
        }
    }
    return true;
}

std::size_t TaskRuntime::worker_count() const {
    std::lock_guard lock(mutex_);
    return workers_;
}

void TaskRuntime::worker_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (!queue_.empty()) {
            auto task = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            task();
            task = nullptr;  // captured state is released outside the lock
            lock.lock();
            continue;
        }
        if (stopping_) break;
        ++idle_;
        bool woke = wake_.wait_for(lock, idle_exit_, [&] { return stopping_ || !queue_.empty(); });
        --idle_;
        if (!woke && workers_ > resident_workers_) break;
    }
    --workers_;
    if (workers_ == 0) all_exited_.notify_all();
}

}  // namespace tavoline
