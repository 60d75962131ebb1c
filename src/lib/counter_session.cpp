/*
 * Keeps the signed-in account and a broken flag behind one mutex, so each call sees both at once;
 * once the flag is set, set refuses every account and clear leaves the stored one where it is.
 */
#include "lib/counter_session.h"

namespace tavoline {

std::optional<SessionAccount> CounterSession::account() const {
    std::lock_guard lock(mutex_);
    return account_;
}

bool CounterSession::broken() const {
    std::lock_guard lock(mutex_);
    return broken_;
}

bool CounterSession::set(SessionAccount account) {
    std::lock_guard lock(mutex_);
    if (broken_) return false;
    account_ = std::move(account);
    return true;
}

void CounterSession::clear() {
    std::lock_guard lock(mutex_);
    if (!broken_) account_.reset();
}

void CounterSession::mark_broken() {
    std::lock_guard lock(mutex_);
    broken_ = true;
}

}  // namespace tavoline
