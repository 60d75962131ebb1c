#pragma once
// The checks every command makes of the signed-in session before it works, and the administrator
// re-check inside a write.

#include <string_view>

#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/write_gate.h"
#include "support/result.h"

namespace tavoline {

inline constexpr std::string_view kLogInFirstText = "Log in before using the local counter.";
inline constexpr std::string_view kSessionUnavailableText = "Counter session is unavailable.";

// Signs `account` in, replacing whoever was; refused only when the session is unusable.
Status set_counter_session(CounterSession& session, SessionAccount account);

// A copy of the signed-in account, confirmed against the last committed state on a read-only
// connection, so that no command's check waits for a write: an account that no longer exists or
// was switched off ends the session, and the copy carries the account's role as stored now. A
// change that must hold while it is written checks again inside its write
// (`require_active_admin`, `check_admin_still_active`). Never call it while holding a read-only
// connection; a command that only reads checks inside its read instead (session/command_read.h).
Result<SessionAccount> current_session(const DatabaseState& state, CounterSession& session);

// The same confirmation made on a connection the caller already holds (a report's read
// transaction), so the check never borrows the writer.
Result<SessionAccount> confirm_session_on(storage::Connection& connection, CounterSession& session);

// The signed-in account as the session holds it, before any database is consulted; with an
// action phrase the role must be "admin". Reports refuse early with it and confirm later with
// `confirm_session_on`.
Result<SessionAccount> session_role_check(CounterSession& session, std::string_view admin_action);

// `current_session`, and the role must be the administrator's, else "Administrator access is
// required to {action}.".
Result<SessionAccount> require_admin(const DatabaseState& state, CounterSession& session,
                                     std::string_view action);

// The same checks, made on the caller's open write so that they commit or roll back with its
// change. The account's id is the actor of that change.
Result<SessionAccount> require_active_admin(CounterWriteTransaction& transaction,
                                            CounterSession& session, std::string_view action);

// For callers that ran `require_admin` before their write: the account must still be an active
// administrator, seen from inside the write.
Status check_admin_still_active(storage::Connection& connection, std::string_view account_id);

}  // namespace tavoline
