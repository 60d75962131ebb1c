#pragma once
// The one read of print jobs: every job of an order, or the shop-wide queue with the jobs that
// still need attention first.

#include <optional>
#include <string>
#include <vector>

#include "orders/order_detail.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// The shop-wide queue shows at most this many jobs.
inline constexpr int kPrintQueueLimit = 200;

// The shop-wide queue (?1 its length).
std::string print_queue_statement();

// With an order id: that order's jobs in every state, oldest first. Without one: pending,
// submitting, failed and uncertain jobs before submitted ones, newest first in each group and in
// the order they were made within one moment, at most kPrintQueueLimit. Neither list looks at the
// order's status or trash mark.
Result<std::vector<orders::PrintJobRecord>> list_print_job_rows(
    storage::Connection& connection, const std::optional<std::string>& order_id);

// Open to every signed-in account.
Result<std::vector<orders::PrintJobRecord>> counter_list_print_jobs(
    const DatabaseState& state, CounterSession& session, std::optional<std::string> order_id);

}  // namespace tavoline
