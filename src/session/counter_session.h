#pragma once
// The one signed-in account of the counter, shared by every command.

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "records/role.h"

namespace tavoline {

struct SessionAccount {
    std::string account_id;
    Role role = Role::staff;  // as at sign-in; the checks read it again from the database
};

// Nothing that can fail runs while the lock is held: the account is kept behind a shared pointer,
// so the lock only guards a pointer copy or swap, and every string copy and every release of an
// old account happens outside it.
class CounterSession {
  public:
    // A copy of the signed-in account; none when nobody is signed in. Broken sessions report
    // through `broken()` so callers can answer their own message.
    std::optional<SessionAccount> account() const;
    bool broken() const;

    // Replaces the account; refused (false) once the session is broken.
    bool set(SessionAccount account);

    // Signs out; a broken session is left as it is.
    void clear();

    // Signs out only when `account_id` is still the one signed in, so a check that found an
    // account gone cannot sign out whoever signed in since.
    void end(std::string_view account_id);

    // Marks the session unusable for the rest of the run. Only an operation that fails while it
    // holds the lock does this.
    void mark_broken();

  private:
    // Guards `account_` and `broken_`.
    mutable std::mutex mutex_;
    std::shared_ptr<const SessionAccount> account_;
    bool broken_ = false;
};

inline void clear_counter_session(CounterSession& session) {
    session.clear();
}

}  // namespace tavoline
