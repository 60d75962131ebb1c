#pragma once
// Print-job dispatch: the only road from `pending` to a printer. A job is claimed (`submitting`)
// and the claim committed before anything is sent, so of several dispatchers exactly one sends
// it; no transaction is open while the printer works; the outcome is written by a second
// transaction that changes only a job still `submitting`. A job that could not be recorded stays
// `submitting` and is turned `uncertain` at the next start.

#include <optional>
#include <string>
#include <vector>

#include "orders/order_detail.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// Every pending job of the order, or only `job_id` when given; the bill before the tags, one
// after another. A job that fails to print is recorded, not a failure of the dispatch. Returns
// the order's jobs afterwards.
Result<std::vector<orders::PrintJobRecord>> dispatch_pending_print_jobs(
    const DatabaseState& state, CounterSession& session, const std::string& order_id,
    const std::optional<std::string>& job_id);

Result<std::vector<orders::PrintJobRecord>> counter_dispatch_print_jobs(const DatabaseState& state,
                                                                        CounterSession& session,
                                                                        std::string order_id);
Result<orders::PrintJobRecord> counter_dispatch_print_job(const DatabaseState& state,
                                                          CounterSession& session,
                                                          std::string job_id);

// The one record of `job_id` in its order's list, or "Print job not found.".
Result<orders::PrintJobRecord> print_job_of_order(const DatabaseState& state,
                                                  const std::string& order_id,
                                                  const std::string& job_id);

}  // namespace tavoline
