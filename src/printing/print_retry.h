#pragma once
// Retry of one failed job, or of an uncertain one the user confirmed after looking at the printer
// output: back to `pending` in its own transaction, then the dispatch of that one job.

#include <string>

#include "orders/order_detail.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Result<orders::PrintJobRecord> counter_retry_print_job(const DatabaseState& state,
                                                       CounterSession& session, std::string job_id,
                                                       bool confirm_uncertain);

}  // namespace tavoline
