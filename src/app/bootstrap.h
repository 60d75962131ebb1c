#pragma once
// `counter_bootstrap`: in which situation the counter is, for the interface's first screen.

#include <optional>
#include <string>

#include "records/account_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"

namespace tavoline {

// Reads only; answers the open error word for word while the database is unavailable.
Result<records::BootstrapState> counter_bootstrap(const DatabaseState& state,
                                                  CounterSession& session);

// "{first} {second}" when both are there, else whichever is; never trims or drops an empty text.
std::optional<std::string> join_notices(std::optional<std::string> first,
                                        std::optional<std::string> second);

}  // namespace tavoline
