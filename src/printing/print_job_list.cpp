#include "printing/print_job_list.h"

#include "records/order_rows.h"
#include "records/row_lists.h"
#include "session/command_read.h"
#include "storage/database_error.h"

namespace tavoline {

Result<std::vector<records::PrintJobRecord>> list_print_job_rows(
    storage::Connection& connection, const std::optional<std::string>& order_id) {
    if (order_id) return records::query_order_print_jobs(connection, *order_id);
    auto rows = connection.query(
        "SELECT j.id,j.kind,j.state,j.printer_id,j.os_job_id,j.last_error,j.order_id,"
        "o.order_number FROM print_jobs j JOIN orders o ON o.id=j.order_id ORDER BY "
        "CASE WHEN j.state IN ('pending','submitting','failed','uncertain') THEN 0 ELSE "
        "1 END, j.created_at DESC LIMIT ?",
        {kPrintQueueLimit});
    if (!rows) return fail(db_error_text(rows.message()));
    return records::collect_rows(*rows, records::decode_print_job_row);
}

Result<std::vector<records::PrintJobRecord>> counter_list_print_jobs(
    const DatabaseState& state, CounterSession& session, std::optional<std::string> order_id) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    return list_print_job_rows(read->connection(), order_id);
}

}  // namespace tavoline
