#pragma once
// `counter_bootstrap`: in which situation the counter is, for the interface's first screen.

#include <optional>
#include <string>
#include <vector>

#include "accounts/account_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "wire/json_writer.h"

namespace tavoline {

// Which screen the interface opens with.
struct BootstrapState {
    bool setup_required = false;
    bool authenticated = false;
    std::optional<CounterAccount> account;
    std::vector<CounterAccount> accounts;
    std::optional<std::string> warning;
    bool restore_pending = false;
};

void write_json(wire::JsonWriter& out, const BootstrapState& state);

// Reads only; answers the open error word for word while the database is unavailable.
Result<BootstrapState> counter_bootstrap(const DatabaseState& state, CounterSession& session);

// "{first} {second}" when both are there, else whichever is; never trims or drops an empty text.
std::optional<std::string> join_notices(std::optional<std::string> first,
                                        std::optional<std::string> second);

}  // namespace tavoline
