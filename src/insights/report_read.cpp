#include "insights/report_read.h"

#include "session/session_checks.h"

namespace tavoline {

Result<storage::Transaction> begin_report_read(const DatabaseState& state, CounterSession& session,
                                               std::string_view admin_action) {
    auto pools = require_database(state);
    if (!pools) return std::move(pools).failure();
    auto lease = pools->reader->acquire();
    if (!lease) return fail(db_error_text(lease.message()));
    auto read = storage::Transaction::begin(std::move(*lease));
    if (!read) return fail(db_error_text(read.message()));
    auto account = confirm_session_on(read->connection(), session);
    if (!account) return std::move(account).failure();
    if (!admin_action.empty() && account->role != Role::admin) {
        return fail("Administrator access is required to " + std::string(admin_action) + ".");
    }
    return read;
}

}  // namespace tavoline
