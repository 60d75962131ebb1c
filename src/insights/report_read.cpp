/*
 * Opens the read-only transaction every report runs in, after the refusals in their set order. A
 * sales report also gets its filter validated here. The open transaction goes back to the caller,
 * which must end it; end_report_read does this by rolling it back.
 */
#include "insights/report_read.h"

#include "session/command_read.h"
#include "session/session_checks.h"

namespace tavoline {

Result<storage::Transaction> begin_report_read(const DatabaseState& state, CounterSession& session,
                                               std::string_view admin_action, Status arguments) {
    if (auto account = session_role_check(session, admin_action); !account) {
        return std::move(account).failure();
    }
    if (!arguments) return std::move(arguments).failure();
    // An empty `admin_action` means a counter report; any other text names the administrator
    // action the admin read checks for.
    auto read = admin_action.empty() ? begin_command_read(state, session)
                                     : begin_admin_read(state, session, admin_action);
    if (!read) return std::move(read).failure();
    return std::move(read->transaction);
}

Result<SalesReportRead> begin_sales_report_read(const DatabaseState& state, CounterSession& session,
                                                std::string_view admin_action,
                                                const records::SalesFilter& filter,
                                                Status arguments) {
    auto valid = validate_sales_filter(filter);
    // The filter is judged only while `arguments` still passes, so an earlier refusal wins.
    // `*valid` is reached only when the read opened, and the read cannot open if either check
    // failed.
    if (arguments && !valid) arguments = std::move(valid).failure();
    auto read = begin_report_read(state, session, admin_action, std::move(arguments));
    if (!read) return std::move(read).failure();
    return SalesReportRead{std::move(*read), std::move(*valid)};
}

}  // namespace tavoline
