#pragma once
// Every report reads one snapshot on a connection of the read-only pool, never the writer: counter
// saves go on while a report runs. The read is always rolled back; a failed rollback replaces the
// reply.

#include <string_view>

#include "session/counter_session.h"
#include "storage/database_error.h"
#include "storage/database_state.h"
#include "storage/transaction.h"
#include "support/result.h"

namespace tavoline {

// Requires the database, begins a read on a reader connection and confirms inside it that the
// signed-in account is still active (an administrator when `admin_action` is not empty).
Result<storage::Transaction> begin_report_read(const DatabaseState& state, CounterSession& session,
                                               std::string_view admin_action);

template <class T>
Result<T> end_report_read(storage::Transaction& read, Result<T> result) {
    if (auto ended = read.rollback(); !ended) return fail(db_error_text(ended.message()));
    return result;
}

}  // namespace tavoline
