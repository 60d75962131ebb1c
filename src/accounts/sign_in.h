#pragma once
// `counter_login`: sign-in with a PIN, the count of wrong PINs and the five-minute lock-out.

#include <chrono>
#include <optional>
#include <string>

#include "accounts/account_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/clock.h"

namespace tavoline {

inline constexpr std::chrono::seconds kLockoutDuration{300};

// The same text for a malformed PIN, an unknown account and a wrong PIN.
std::string incorrect_name_or_pin_error();

// Whether a lock end, as stored, is still ahead of the clock (compared as text).
bool account_is_locked(const std::optional<std::string>& locked_until);

SystemTime lockout_end_time(SystemTime now, std::chrono::seconds duration);

Result<CounterAccount> counter_login(const DatabaseState& state, CounterSession& session,
                                     std::string user_id, std::string pin);

}  // namespace tavoline
