#include "insights/report_read.h"

#include "session/command_read.h"

namespace tavoline {

Result<storage::Transaction> begin_report_read(const DatabaseState& state, CounterSession& session,
                                               std::string_view admin_action) {
    auto read = admin_action.empty() ? begin_command_read(state, session)
                                     : begin_admin_read(state, session, admin_action);
    if (!read) return std::move(read).failure();
    return std::move(read->transaction);
}

}  // namespace tavoline
