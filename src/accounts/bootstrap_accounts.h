#pragma once
// What `counter_bootstrap` needs to know of the accounts: whether the first administrator is still
// to be set up, who is signed in, and whom the sign-in screen lists.

#include <optional>
#include <vector>

#include "accounts/account_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"

namespace tavoline {

struct BootstrapAccounts {
    bool setup_required = false;
    // The signed-in account while it is still there and switched on; a broken session counts as
    // nobody signed in, and the session itself is never changed here.
    std::optional<CounterAccount> account;
    // Every switched-on account, administrators first, then by name in byte order.
    std::vector<CounterAccount> accounts;
};

// Reads only, in one read on a read-only connection; the database must be open.
Result<BootstrapAccounts> read_bootstrap_accounts(const DatabaseState& state,
                                                  const CounterSession& session);

}  // namespace tavoline
