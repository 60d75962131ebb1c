/*
 * Retries one print job. Inside one counter write, it reads the job and refuses anything but a
 * failed job or an uncertain job the caller confirmed. It also refuses a failed job whose error
 * marks it as withdrawn because its order changed. It then resets the job to pending with a
 * state-guarded update and writes an audit row. Only after the commit does it dispatch that single
 * job and return the job's fresh record.
 */
#include "printing/print_retry.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "printing/print_dispatch.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "support/clock.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

// A job withdrawn because its order moved on prints a document that no longer holds: printing it
// again would hand the customer a wrong bill or tags.
constexpr std::array<std::string_view, 2> kSupersededErrors = {
    "The bill was edited before this printed.",
    "The order was cancelled.",
};

}  // namespace

Result<orders::PrintJobRecord> counter_retry_print_job(const DatabaseState& state,
                                                       CounterSession& session, std::string job_id,
                                                       bool confirm_uncertain) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    std::string order_id;
    {
        auto write = begin_counter_write(state);
        if (!write) return std::move(write).failure();
        auto& connection = write->connection();
        auto row = connection.query_first(
            "SELECT state,order_id,last_error FROM print_jobs WHERE id=?", {job_id});
        if (!row) return fail(db_error_text(row.message()));
        if (!*row) return fail("Print job not found.");
        std::string job_state;
        std::optional<std::string> last_error;
        auto read = wire::RowFields(**row)
                        .text("state", job_state)
                        .text("order_id", order_id)
                        .optional_text("last_error", last_error)
                        .status();
        if (!read) return std::move(read).failure();

        // This is checked before the general state test, so an unconfirmed uncertain job gets the
        // inspect-first message rather than the generic refusal.
        if (job_state == "uncertain" && !confirm_uncertain) {
            return fail(
                "Inspect the printer output, then explicitly confirm before retrying an "
                "uncertain job.");
        }
        if (job_state != "failed" && job_state != "uncertain") {
            return fail("Only failed or explicitly confirmed uncertain jobs can be retried.");
        }
        // The match is on the exact stored text; uncertain jobs skip this check, and a null
        // last_error never matches.
        if (job_state == "failed" && last_error &&
            std::find(kSupersededErrors.begin(), kSupersededErrors.end(), *last_error) !=
                kSupersededErrors.end()) {
            return fail(
                "This print is out of date. Print the current bill or tags from the order "
                "instead.");
        }

        std::string now = rfc3339_utc(clock_now());
        // The WHERE clause repeats the state rule and clears the old error and print system job
        // number, so a job already moved on updates no row.
        if (auto reset = run_statement(connection,
                                       "UPDATE print_jobs SET state='pending',last_error=NULL,"
                                       "os_job_id=NULL,updated_at=? WHERE id=? AND state IN "
                                       "('failed','uncertain')",
                                       {now, job_id});
            !reset) {
            return std::move(reset).failure();
        }
        // Zero changed rows means the row no longer matched by the time of the update; the caller
        // is told to refresh rather than seeing a silent success.
        if (connection.changes() != 1) {
            return fail("This print job just changed. Refresh the list and check its state.");
        }
        if (auto audit = write_counter_audit_bare(*write, account->account_id, "print_retry_queued",
                                                  "print_job", job_id, now);
            !audit) {
            return std::move(audit).failure();
        }
        if (auto committed = commit_write(*write); !committed) {
            return std::move(committed).failure();
        }
    }
    // Dispatch runs after the commit, so no write is open while the printer works; a print failure
    // is recorded on the job, not returned here.
    auto dispatched = dispatch_pending_print_jobs(state, session, order_id, job_id);
    if (!dispatched) return std::move(dispatched).failure();
    // The record is read again so the caller sees the state the dispatch left, such as submitted
    // or failed.
    return print_job_of_order(state, order_id, job_id);
}

}  // namespace tavoline
