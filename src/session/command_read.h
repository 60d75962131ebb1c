#pragma once
// The read of a command that only reads: one read transaction on a connection of the read-only
// pool, its session confirmed inside it. It never borrows the writer, so a screen that opens
// neither waits for a save in progress nor holds the next one up, and every statement of the
// command sees one committed state, the newest when the read began, whatever commits meanwhile.
// Dropped, the read is rolled back and its connection goes back to the pool.

#include <string_view>

#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/transaction.h"
#include "support/result.h"

namespace tavoline {

struct CommandRead {
    storage::Transaction transaction;
    // The signed-in account as stored when the read began.
    SessionAccount account;

    storage::Connection& connection() const { return transaction.connection(); }
};

// Refuses as `current_session` does, a signed-out caller before the database is consulted; then
// begins the read and confirms the account inside it. Never call it while holding a connection of
// the read-only pool.
Result<CommandRead> begin_command_read(const DatabaseState& state, CounterSession& session);

// The same for an administrator's read: "Administrator access is required to {action}."
Result<CommandRead> begin_admin_read(const DatabaseState& state, CounterSession& session,
                                     std::string_view action);

}  // namespace tavoline
