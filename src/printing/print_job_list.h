#pragma once
// The one read of print jobs: every job of an order, or the shop-wide queue with the jobs that
// still need attention first.

#include <optional>
#include <string>
#include <vector>

#include "records/order_detail.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// The shop-wide queue shows at most this many jobs.
inline constexpr int kPrintQueueLimit = 200;

// The shop-wide queue (?1 its length). Each group is read newest first from the index of jobs by
// state and time, so that the page costs the same with a million printed jobs as with ten; the
// jobs of one moment (a bill and its tags) come in the order they were made. A job that needs no
// attention is a submitted one: the table holds no other state.
inline constexpr const char* kPrintQueueStatement =
    "SELECT j.id,j.kind,j.state,j.printer_id,j.os_job_id,j.last_error,j.order_id,o.order_number "
    "FROM (SELECT 0 AS grp,r,c FROM (SELECT rowid AS r,created_at AS c FROM print_jobs WHERE state "
    "IN ('pending','submitting','failed','uncertain') ORDER BY created_at DESC,rowid LIMIT ?1) "
    "UNION ALL SELECT 1,r,c FROM (SELECT rowid AS r,created_at AS c FROM print_jobs WHERE "
    "state='submitted' ORDER BY created_at DESC,rowid LIMIT ?1)) page JOIN print_jobs j ON "
    "j.rowid=page.r JOIN orders o ON o.id=j.order_id ORDER BY page.grp,page.c DESC,page.r LIMIT ?1";

// With an order id: that order's jobs in every state, oldest first. Without one: pending,
// submitting, failed and uncertain jobs before submitted ones, newest first in each group and in
// the order they were made within one moment, at most kPrintQueueLimit. Neither list looks at the
// order's status or trash mark.
Result<std::vector<records::PrintJobRecord>> list_print_job_rows(
    storage::Connection& connection, const std::optional<std::string>& order_id);

// Open to every signed-in account.
Result<std::vector<records::PrintJobRecord>> counter_list_print_jobs(
    const DatabaseState& state, CounterSession& session, std::optional<std::string> order_id);

}  // namespace tavoline
