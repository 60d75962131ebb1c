/*
 * Hands out copies of the registered shared pointers under one mutex, so a caller's value stays
 * alive even if it is replaced later; close, also run by the destructor, stops and joins the kept
 * threads.
 */
#include "dispatch/app_registry.h"

namespace tavoline {

AppRegistry::~AppRegistry() {
    close();
}

void AppRegistry::manage(std::shared_ptr<const DatabaseState> state) {
    std::lock_guard lock(mutex_);
    state_ = std::move(state);
}

void AppRegistry::manage(std::shared_ptr<CounterSession> session) {
    std::lock_guard lock(mutex_);
    session_ = std::move(session);
}

void AppRegistry::manage(DialogHost* dialogs) {
    std::lock_guard lock(mutex_);
    dialogs_ = dialogs;
}

DialogHost* AppRegistry::dialogs() const {
    std::lock_guard lock(mutex_);
    return dialogs_;
}

std::shared_ptr<const DatabaseState> AppRegistry::state() const {
    std::lock_guard lock(mutex_);
    return state_;
}

std::shared_ptr<CounterSession> AppRegistry::session() const {
    std::lock_guard lock(mutex_);
    return session_;
}

void AppRegistry::keep_running(std::jthread worker) {
    std::lock_guard lock(mutex_);
    workers_.push_back(std::move(worker));
}

void AppRegistry::close() {
    std::vector<std::jthread> workers;
    {
        std::lock_guard lock(mutex_);
        // Swapping the list out under the lock lets the joins run unlocked, and leaves the
        // registry's list empty so a second close does nothing.
        workers.swap(workers_);
    }
    // All are asked before any is waited for, so that they wind down together.
    for (auto& worker : workers) worker.request_stop();
    for (auto& worker : workers) {
        if (worker.joinable()) worker.join();
    }
}

}  // namespace tavoline
