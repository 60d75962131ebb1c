#pragma once
// Every report reads one snapshot on a connection of the read-only pool, never the writer: counter
// saves go on while a report runs. The read is always rolled back; a failed rollback replaces the
// reply.
//
// A report refuses in one order: the caller's role as the session holds it, before any argument is
// judged (staff learn of the permission whatever they sent) and before the database is consulted;
// then its own arguments; then, inside the read, whether the account is still active.

#include <string_view>
#include <utility>

#include "insights/sales_conditions.h"
#include "insights/sales_filter.h"
#include "session/counter_session.h"
#include "storage/database_error.h"
#include "storage/database_state.h"
#include "storage/transaction.h"
#include "support/result.h"

namespace tavoline {

// Checks the role (an administrator's when `admin_action` is not empty), answers `arguments` (the
// first refusal of the report's own checks, judged beforehand), then requires the database, begins
// a read on a reader connection and confirms inside it that the signed-in account is still active.
Result<storage::Transaction> begin_report_read(const DatabaseState& state, CounterSession& session,
                                               std::string_view admin_action,
                                               Status arguments = done());

// A sales report's read with its filter validated; the filter is judged after `arguments`.
struct SalesReportRead {
    storage::Transaction read;
    ValidSalesFilter filter;

    storage::Connection& connection() const { return read.connection(); }
};

Result<SalesReportRead> begin_sales_report_read(const DatabaseState& state, CounterSession& session,
                                                std::string_view admin_action,
                                                const records::SalesFilter& filter,
                                                Status arguments = done());

template <class T>
Result<T> end_report_read(storage::Transaction& read, Result<T> result) {
    if (auto ended = read.rollback(); !ended) return fail(db_error_text(ended.message()));
    return result;
}

// Runs `report(connection, filter)` inside the sales report's read and ends the read, whatever the
// report answers.
template <class Report>
auto run_sales_report(const DatabaseState& state, CounterSession& session,
                      std::string_view admin_action, const records::SalesFilter& filter,
                      Status arguments, Report report)
    -> decltype(report(std::declval<storage::Connection&>(),
                       std::declval<const ValidSalesFilter&>())) {
    auto opened =
        begin_sales_report_read(state, session, admin_action, filter, std::move(arguments));
    if (!opened) return std::move(opened).failure();
    return end_report_read(opened->read, report(opened->connection(), opened->filter));
}

}  // namespace tavoline
