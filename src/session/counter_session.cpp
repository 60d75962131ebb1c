/*
 * A mutex guards a shared pointer to an immutable account together with the broken flag. Readers
 * copy the pointer under the lock and copy the account after unlocking. Writers swap pointers, so
 * the old account is freed only once the lock has been released.
 */
#include "session/counter_session.h"

namespace tavoline {

std::optional<SessionAccount> CounterSession::account() const {
    std::shared_ptr<const SessionAccount> held;
    {
        std::lock_guard lock(mutex_);
        held = account_;
    }
    if (!held) return std::nullopt;
    // The string copy happens outside the lock, from the pointer held locally.
    return *held;
}

bool CounterSession::broken() const {
    std::lock_guard lock(mutex_);
    return broken_;
}

bool CounterSession::set(SessionAccount account) {
    auto next = std::make_shared<const SessionAccount>(std::move(account));
    {
        std::lock_guard lock(mutex_);
        // When the session is refused, the unused new account is freed on return, after unlocking.
        if (broken_) return false;
        account_.swap(next);
    }
    return true;  // the previous account, now in `next`, is released here, unlocked
}

void CounterSession::clear() {
    std::shared_ptr<const SessionAccount> previous;
    // previous is declared before the guard, so it is destroyed after the unlock; the old account
    // is therefore freed without the lock held.
    std::lock_guard lock(mutex_);
    if (!broken_) account_.swap(previous);
}

void CounterSession::end(std::string_view account_id) {
    std::shared_ptr<const SessionAccount> previous;
    std::lock_guard lock(mutex_);
    // The signed-in id must still equal account_id; an empty session or a different account is
    // left untouched.
    if (!broken_ && account_ && account_->account_id == account_id) account_.swap(previous);
}

void CounterSession::mark_broken() {
    std::lock_guard lock(mutex_);
    broken_ = true;
}

}  // namespace tavoline
