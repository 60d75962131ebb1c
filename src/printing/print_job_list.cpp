#include "printing/print_job_list.h"

#include "records/row_lists.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/writer_reads.h"

namespace tavoline {
namespace {

Result<records::PrintJobRecord> decode_print_job_row(const storage::Row& row) {
    records::PrintJobRecord job;
    auto id = row.text("id");
    if (!id) return fail(db_error_text(id.message()));
    auto kind = row.text("kind");
    if (!kind) return fail(db_error_text(kind.message()));
    auto state = row.text("state");
    if (!state) return fail(db_error_text(state.message()));
    auto printer_id = row.optional_text("printer_id");
    if (!printer_id) return fail(db_error_text(printer_id.message()));
    auto os_job_id = row.optional_text("os_job_id");
    if (!os_job_id) return fail(db_error_text(os_job_id.message()));
    auto last_error = row.optional_text("last_error");
    if (!last_error) return fail(db_error_text(last_error.message()));
    auto order_id = row.text("order_id");
    if (!order_id) return fail(db_error_text(order_id.message()));
    auto order_number = row.text("order_number");
    if (!order_number) return fail(db_error_text(order_number.message()));
    job.id = std::move(*id);
    job.kind = std::move(*kind);
    job.state = std::move(*state);
    job.printer_id = std::move(*printer_id);
    job.os_job_id = std::move(*os_job_id);
    job.last_error = std::move(*last_error);
    job.order_id = std::move(*order_id);
    job.order_number = std::move(*order_number);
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
