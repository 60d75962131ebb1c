#pragma once
// `counter_setup_admin`: the first administrator of a new installation, signed in at once.

#include "accounts/account_input.h"
#include "accounts/account_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"

namespace tavoline {

// Refused with "The local administrator is already configured." once any account exists.
Result<CounterAccount> counter_setup_admin(const DatabaseState& state, CounterSession& session,
                                           AccountInput input);

}  // namespace tavoline
