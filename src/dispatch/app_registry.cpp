#include "dispatch/app_registry.h"

namespace tavoline {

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

}  // namespace tavoline
