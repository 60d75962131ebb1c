#include "printing/print_job_list.h"

#include "records/order_rows.h"
#include "records/row_lists.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/writer_reads.h"

namespace tavoline {

Result<std::vector<records::PrintJobRecord>> list_print_job_rows(
    storage::Connection& connection, const std::optional<std::string>& order_id) {
    if (order_id) return records::query_order_print_jobs(connection, *order_id);
    auto rows = connection.query(kPrintQueueStatement, {kPrintQueueLimit});
    if (!rows) return fail(db_error_text(rows.message()));
    return records::collect_rows(*rows, records::decode_print_job_row);
}

Result<std::vector<records::PrintJobRecord>> counter_list_print_jobs(
    const DatabaseState& state, CounterSession& session, std::optional<std::string> order_id) {
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    auto lease = borrow_writer(state);
    if (!lease) return std::move(lease).failure();
    return list_print_job_rows(lease->get(), order_id);
}

}  // namespace tavoline
