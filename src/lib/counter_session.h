#pragma once
// The one signed-in account of the counter, shared by every command.

#include <mutex>
#include <optional>
#include <string>

namespace tavoline {

struct SessionAccount {
    std::string account_id;
    std::string role;  // "admin" or "staff", as at sign-in
};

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

    // Marks the session unusable for the rest of the run. Only an operation that fails while it
    // holds the lock does this.
    void mark_broken();

  private:
    mutable std::mutex mutex_;
    std::optional<SessionAccount> account_;
    bool broken_ = false;
};

inline void clear_counter_session(CounterSession& session) {
    session.clear();
}

}  // namespace tavoline
