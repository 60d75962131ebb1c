#include "printing/print_job_list.h"

#include "records/row_fields.h"
#include "records/row_lists.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/writer_reads.h"

namespace tavoline {
namespace {

Result<records::PrintJobRecord> decode_print_job_row(const storage::Row& row) {
    records::PrintJobRecord job;
    auto read = records::RowFields(row)
                    .text("id", job.id)
                    .text("kind", job.kind)
                    .text("state", job.state)
                    .optional_text("printer_id", job.printer_id)
                    .optional_text("os_job_id", job.os_job_id)
                    .optional_text("last_error", job.last_error)
                    .text("order_id", job.order_id)
                    .text("order_number", job.order_number)
                    .status();
    if (!read) return std::move(read).failure();
    return job;
}

}  // namespace

Result<std::vector<records::PrintJobRecord>> list_print_job_rows(
    storage::Connection& connection, const std::optional<std::string>& order_id) {
    auto rows =
        order_id
            ? connection.query(
                  "SELECT j.id,j.kind,j.state,j.printer_id,j.os_job_id,j.last_error,j.order_id,"
                  "o.order_number FROM print_jobs j JOIN orders o ON o.id=j.order_id WHERE "
                  "j.order_id=? ORDER BY j.created_at",
                  {*order_id})
            : connection.query(
                  "SELECT j.id,j.kind,j.state,j.printer_id,j.os_job_id,j.last_error,j.order_id,"
                  "o.order_number FROM print_jobs j JOIN orders o ON o.id=j.order_id ORDER BY "
                  "CASE WHEN j.state IN ('pending','submitting','failed','uncertain') THEN 0 ELSE "
                  "1 END, j.created_at DESC LIMIT ?",
                  {kPrintQueueLimit});
    if (!rows) return fail(db_error_text(rows.message()));
    return records::collect_rows(*rows, decode_print_job_row);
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
