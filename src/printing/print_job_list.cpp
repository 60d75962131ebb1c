#include "printing/print_job_list.h"

#include "orders/order_rows.h"
#include "session/command_read.h"
#include "storage/database_error.h"
#include "wire/row_lists.h"

namespace tavoline {

std::string print_queue_statement() {
    // Each state is read newest first from the jobs' index by state and time, at most a page of
    // it, so that the page costs the same with a million printed jobs, or thousands of failed
    // ones, as with ten; only the page's jobs are then read in full. The jobs of one moment (a
    // bill and its tags) come in the order they were made. The table holds no state but these.
    struct Group {
        const char* state;
        int rank;  // the jobs that still need attention first
    };
    constexpr Group kGroups[] = {
        {"pending", 0}, {"submitting", 0}, {"failed", 0}, {"uncertain", 0}, {"submitted", 1}};
    std::string groups;
    for (const Group& group : kGroups) {
        if (!groups.empty()) groups += " UNION ALL ";
        groups += "SELECT " + std::to_string(group.rank) +
                  " AS grp,r,c FROM (SELECT rowid AS r,created_at AS c FROM print_jobs WHERE "
                  "state='" +
                  group.state + "' ORDER BY created_at DESC,rowid LIMIT ?1)";
    }
    return "SELECT j.id,j.kind,j.state,j.printer_id,j.os_job_id,j.last_error,j.order_id,"
           "o.order_number FROM (SELECT grp,r,c FROM (" +
           groups +
           ") ORDER BY grp,c DESC,r LIMIT ?1) page JOIN print_jobs j ON j.rowid=page.r JOIN "
           "orders o ON o.id=j.order_id ORDER BY page.grp,page.c DESC,page.r";
}

Result<std::vector<orders::PrintJobRecord>> list_print_job_rows(
    storage::Connection& connection, const std::optional<std::string>& order_id) {
    if (order_id) return orders::query_order_print_jobs(connection, *order_id);
    auto rows = connection.query(print_queue_statement(), {kPrintQueueLimit});
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_rows(*rows, orders::decode_print_job_row);
}

Result<std::vector<orders::PrintJobRecord>> counter_list_print_jobs(
    const DatabaseState& state, CounterSession& session, std::optional<std::string> order_id) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    return list_print_job_rows(read->connection(), order_id);
}

}  // namespace tavoline
