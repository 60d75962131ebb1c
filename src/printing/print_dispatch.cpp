/*
 * Dispatches an order's pending print jobs one at a time, with two write transactions around the
 * printing of each. claim_job moves a job from pending to submitting and adds an attempt row. The
 * document is then printed with no write open. dispatch_one finally stores the same ending on the
 * job and on the attempt and audits it. The public entry points read pending ids through a reader,
 * dispatch them in order, and return the stored rows; a database or session failure stops the
 * remaining jobs.
 */
#include "printing/print_dispatch.h"

#include "documents/print_document_reader.h"
#include "printing/print_device.h"
#include "printing/print_job_list.h"
#include "printing/print_worker.h"
#include "printing/printer_profiles.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "storage/writer_reads.h"
#include "support/clock.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

constexpr const char* kJobNotFoundText = "Print job not found.";

// The three values an ending leaves on the job and on its attempt alike.
struct RecordedEnding {
    // One of "submitted", "uncertain" or "failed".
    std::string state;
    std::optional<std::string> os_job_id;
    std::optional<std::string> error;
};

RecordedEnding record_of(const PrintSubmission& submission) {
    if (submission) {
        const auto& outcome = *submission;
        // A clean submission keeps its message, which may be empty. An uncertain one always gets a
        // message: the default text when the device gave none.
        if (!outcome.uncertain) return {"submitted", outcome.os_job_id, outcome.message};
        return {"uncertain", outcome.os_job_id,
                outcome.message.value_or(
                    "Operating system accepted submission but paper output is uncertain.")};
    }
    const auto& error = submission.error();
    // An error of kind uncertain is stored as "uncertain" but without a job id; every other error
    // kind is "failed".
    std::string state = error.kind == documents::PrintErrorKind::uncertain ? "uncertain" : "failed";
    return {state, std::nullopt, documents::print_error_message(error)};
}

storage::SqlParam optional_param(const std::optional<std::string>& value) {
    // An absent value is passed as nullptr rather than as an empty string.
    if (!value) return nullptr;
    return *value;
}

// The submission on a thread of its own, waited for here; a failure of the waiting itself is a
// stopped task, which may have printed.
PrintSubmission submit_and_wait(PrintRequest request) {
    try {
        // The active print system is fetched here, so the running submission holds it for as long
        // as it runs.
        auto limit = print_time_limit(request.document);
        return run_print_submission(limit, std::move(request), active_print_system());
    } catch (const std::exception& error) {
        return documents::PrintError{
            documents::PrintErrorKind::uncertain,
            std::string("The print task stopped unexpectedly: ") + error.what()};
    }
}

// What the first transaction hands to the printing: the chosen printer, the attempt row to finish
// and the parsed document.
struct Claim {
    std::string printer;
    std::string attempt_id;
    documents::PrintDocument document;
};

// The first transaction: the job moves from `pending` to `submitting` with a new attempt, or is
// failed when its document cannot be read. Nothing when there is nothing to print.
Result<std::optional<Claim>> claim_job(const DatabaseState& state, const SessionAccount& account,
                                       const PrinterProfiles& profiles, const std::string& job_id) {
    using NoClaim = std::optional<Claim>;
    // One timestamp serves the job update, the attempt row and the audit entry.
    std::string claimed_at = rfc3339_utc(clock_now());
    auto claim = begin_counter_write(state);
    if (!claim) return std::move(claim).failure();
    auto& connection = claim->connection();
    auto row = connection.query_first(
        "SELECT kind,payload_json FROM print_jobs WHERE id=? AND state='pending'", {job_id});
    if (!row) return fail(db_error_text(row.message()));
    // An unknown id, or a job that is no longer pending, also gives no row.
    if (!*row) return NoClaim();  // another dispatcher has it, or it changed since the list
    std::string kind, payload;
    auto read = wire::RowFields(**row).text("kind", kind).text("payload_json", payload).status();
    if (!read) return std::move(read).failure();

    auto document = documents::read_print_document_json(payload);
    // An unreadable payload is failed and committed in this same write, so the job leaves pending
    // and is not picked again. The dispatch then moves on to the next job.
    if (!document) {
        if (auto failed = run_statement(
                connection,
                "UPDATE print_jobs SET state='failed',last_error=?,updated_at=? WHERE id=? AND "
                "state='pending'",
                {"The saved print document is unreadable: " + document.message(), claimed_at,
                 job_id});
            !failed) {
            return std::move(failed).failure();
        }
        if (auto committed = commit_write(*claim); !committed)
            return std::move(committed).failure();
        return NoClaim();
    }

    // Any kind other than "bill" goes to the tag printer.
    const std::string& printer =
        kind == "bill" ? profiles.bill_printer_id : profiles.tag_printer_id;
    std::string attempt_id = new_uuid_text();
    if (auto claimed = run_statement(
            connection,
            "UPDATE print_jobs SET state='submitting',printer_id=?,updated_at=? WHERE id=? AND "
            "state='pending'",
            {printer, claimed_at, job_id});
        !claimed) {
        return std::move(claimed).failure();
    }
    // The update repeats the pending condition, so a job that changed since the SELECT updates no
    // rows and nothing is claimed.
    if (connection.changes() != 1) return NoClaim();
    // The attempt starts as "submitting" and gets its ending from dispatch_one.
    if (auto attempt = run_statement(connection,
                                     "INSERT INTO print_job_attempts(id,print_job_id,attempted_at,"
                                     "state) VALUES(?,?,?,'submitting')",
                                     {attempt_id, job_id, claimed_at});
        !attempt) {
        return std::move(attempt).failure();
    }
    if (auto audit = write_counter_audit_bare(*claim, account.account_id, "print_dispatch_started",
                                              "print_job", job_id, claimed_at);
        !audit) {
        return std::move(audit).failure();
    }
    // Committed before printing, so the job reads as submitting while the printer works.
    if (auto committed = commit_write(*claim); !committed) return std::move(committed).failure();
    return NoClaim(Claim{printer, std::move(attempt_id), std::move(*document)});
}

// Claims, prints and records one job. A message ends the whole dispatch.
Status dispatch_one(const DatabaseState& state, const SessionAccount& account,
                    const PrinterProfiles& profiles, const std::string& job_id) {
    auto claimed = claim_job(state, account, profiles, job_id);
    if (!claimed) return std::move(claimed).failure();
    // A job with nothing to claim is not an error; the loop moves on to the next id.
    if (!*claimed) return done();
    // The claim's transaction has ended: the writer is free while the printer works.
    auto& claim = **claimed;
    // Every printing problem becomes a recorded state here; only the database steps below can end
    // the dispatch.
    auto ending =
        record_of(submit_and_wait(PrintRequest{claim.printer, std::move(claim.document)}));
    std::string finished_at = rfc3339_utc(clock_now());
    const std::string& attempt_id = claim.attempt_id;

    auto outcome = begin_counter_write(state);
    if (!outcome) return std::move(outcome).failure();
    auto& writer = outcome->connection();
    // The job row changes only while it is still submitting; the attempt is updated by its id
    // alone.
    if (auto job = run_statement(writer,
                                 "UPDATE print_jobs SET state=?,os_job_id=?,last_error=?,"
                                 "updated_at=? WHERE id=? AND state='submitting'",
                                 {ending.state, optional_param(ending.os_job_id),
                                  optional_param(ending.error), finished_at, job_id});
        !job) {
        return job;
    }
    if (auto attempt = run_statement(writer,
                                     "UPDATE print_job_attempts SET state=?,os_job_id=?,error=?,"
                                     "finished_at=? WHERE id=?",
                                     {ending.state, optional_param(ending.os_job_id),
                                      optional_param(ending.error), finished_at, attempt_id});
        !attempt) {
        return attempt;
    }
    if (auto audit =
            write_counter_audit_bare(*outcome, account.account_id, "print_dispatch_finished",
                                     "print_job", job_id, finished_at);
        !audit) {
        return audit;
    }
    // The job, the attempt and the audit are committed together.
    return commit_write(*outcome);
}

Result<std::vector<orders::PrintJobRecord>> jobs_of_order(const DatabaseState& state,
                                                          const std::string& order_id) {
    auto lease = borrow_reader(state);
    if (!lease) return std::move(lease).failure();
    return list_print_job_rows(lease->get(), order_id);
}

}  // namespace

Result<std::vector<orders::PrintJobRecord>> dispatch_pending_print_jobs(
    const DatabaseState& state, CounterSession& session, const std::string& order_id,
    const std::optional<std::string>& job_id) {
    auto account = current_session(state, session);
    if (!account) return std::move(account).failure();
    auto profiles = load_printer_profiles(state, session);
    if (!profiles) return std::move(profiles).failure();
    // Without saved printer profiles, the dispatch fails before any job is read.
    if (!*profiles) return fail(kConfigurePrintersText);

    // The pending jobs as last committed; each claim checks its job is still pending inside its
    // own write.
    std::vector<std::string> ids;
    {
        auto lease = borrow_reader(state);
        if (!lease) return std::move(lease).failure();
        // With a job id, only that job is listed, and only if it belongs to the order and is still
        // pending. Otherwise every pending job is listed, sorted by its kind text.
        auto rows =
            job_id ? lease->get().query(
                         "SELECT id FROM print_jobs WHERE order_id=? AND id=? AND state='pending'",
                         {order_id, *job_id})
                   : lease->get().query(
                         "SELECT id FROM print_jobs WHERE order_id=? AND state='pending' ORDER BY "
                         "kind",
                         {order_id});
        if (!rows) return fail(db_error_text(rows.message()));
        for (const auto& row : *rows) {
            // Each id is read straight into a new element; a row that cannot be read stops the
            // listing.
            auto read = wire::RowFields(row).text("id", ids.emplace_back()).status();
            if (!read) return std::move(read).failure();
        }
    }
    // Each job is claimed, printed and recorded before the next; a failure leaves later jobs
    // pending.
    for (const auto& id : ids) {
        if (auto dispatched = dispatch_one(state, *account, **profiles, id); !dispatched) {
            return std::move(dispatched).failure();
        }
    }
    // Returns every job of the order, not only the dispatched ones, read after the last write.
    return jobs_of_order(state, order_id);
}

Result<std::vector<orders::PrintJobRecord>> counter_dispatch_print_jobs(const DatabaseState& state,
                                                                        CounterSession& session,
                                                                        std::string order_id) {
    return dispatch_pending_print_jobs(state, session, order_id, std::nullopt);
}

Result<orders::PrintJobRecord> print_job_of_order(const DatabaseState& state,
                                                  const std::string& order_id,
                                                  const std::string& job_id) {
    auto jobs = jobs_of_order(state, order_id);
    if (!jobs) return std::move(jobs).failure();
    // Linear search; a job id absent from the order gives the not-found message.
    for (auto& job : *jobs) {
        if (job.id == job_id) return std::move(job);
    }
    return fail(kJobNotFoundText);
}

Result<orders::PrintJobRecord> counter_dispatch_print_job(const DatabaseState& state,
                                                          CounterSession& session,
                                                          std::string job_id) {
    // The session is checked before the order lookup, and again inside
    // dispatch_pending_print_jobs.
    if (auto account = current_session(state, session); !account) {
        return std::move(account).failure();
    }
    std::string order_id;
    {
        auto lease = borrow_reader(state);
        if (!lease) return std::move(lease).failure();
        auto row = lease->get().query_first("SELECT order_id FROM print_jobs WHERE id=?", {job_id});
        if (!row) return fail(db_error_text(row.message()));
        if (!*row) return fail(kJobNotFoundText);
        auto read = wire::RowFields(**row).text("order_id", order_id).status();
        if (!read) return std::move(read).failure();
    }
    // Dispatches this job only if it is still pending; a job in any other state is returned as
    // stored, without printing.
    auto dispatched = dispatch_pending_print_jobs(state, session, order_id, job_id);
    if (!dispatched) return std::move(dispatched).failure();
    return print_job_of_order(state, order_id, job_id);
}

}  // namespace tavoline
