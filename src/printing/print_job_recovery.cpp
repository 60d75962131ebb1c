/*
 * Turns every print job and attempt still marked 'submitting' into 'uncertain' with the same
 * explanation, inside one counter write that is committed only after both updates succeed.
 */
#include "printing/print_job_recovery.h"

#include "session/handler_helpers.h"
#include "storage/write_gate.h"
#include "support/clock.h"

namespace tavoline {

Status recover_interrupted_print_jobs(const DatabaseState& state) {
    // One timestamp is taken before the write, so the attempts' finished_at and the jobs'
    // updated_at are the same.
    std::string now = rfc3339_utc(clock_now());
    auto write = begin_counter_write(state);
    if (!write) return std::move(write).failure();
    auto& connection = write->connection();
    if (auto attempts = run_statement(
            connection,
            "UPDATE print_job_attempts SET state='uncertain',error='Application ended during "
            "submission; inspect output before retrying.',finished_at=? WHERE state='submitting'",
            {now});
        !attempts) {
        return attempts;
    }
    if (auto jobs = run_statement(
            connection,
            "UPDATE print_jobs SET state='uncertain',last_error='Application ended during "
            "submission; inspect output before retrying.',updated_at=? WHERE state='submitting'",
            {now});
        !jobs) {
        return jobs;
    }
    return commit_write(*write);
}

}  // namespace tavoline
