#pragma once
// The administrator's staff commands: create, list, switch off and on, and give a new PIN.

#include <optional>
#include <string>
#include <vector>

#include "accounts/account_input.h"
#include "accounts/account_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"

namespace tavoline {

// What `change_staff_account` applies: switching on or off, or a new PIN.
struct StaffChange {
    std::optional<bool> active;
    std::optional<std::string> pin;
};

Result<CounterAccount> counter_create_staff(const DatabaseState& state, CounterSession& session,
                                            AccountInput input);

// Every account, administrators first, then by name in byte order.
Result<std::vector<CounterAccount>> counter_list_staff(const DatabaseState& state,
                                                       CounterSession& session);

// Changes a staff account other than the signed-in one; administrators are never changed here.
Status change_staff_account(const DatabaseState& state, CounterSession& session,
                            const std::string& target_id, const StaffChange& change);

Status counter_set_staff_active(const DatabaseState& state, CounterSession& session,
                                std::string user_id, bool active);

Status counter_reset_staff_pin(const DatabaseState& state, CounterSession& session,
                               std::string user_id, std::string pin);

}  // namespace tavoline
