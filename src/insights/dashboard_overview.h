#pragma once
// Everything the administrator's dashboard shows, read in one snapshot: the day's and the month's
// sales, the orders in each stage, the money owed on open orders, the orders that wait, low stock
// and the latest orders.

#include <cstdint>
#include <string>

#include "insights/report_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// The statements of the open orders' figures, each counting or walking the rows the open orders
// keep: the orders with pieces by status; the count and sum of the balances owed; the count and
// the page (at most 20, the orders read in full) of a waiting list at the moment `now`.
extern const char* const kDashboardQueueSql;
std::string receivable_sql();
std::string waiting_orders_count_sql(std::int64_t now, bool ready_list);
std::string waiting_orders_page_sql(std::int64_t now, bool ready_list);

// Ready orders untouched for two days or more (`ready_list`), or the orders still in the work, for
// the moment `now` (seconds since 1970): at most 20, with the count of all.
Result<records::WaitingOrderList> list_waiting_orders(storage::Connection& connection,
                                                      std::int64_t now, bool ready_list);

Result<records::DashboardOverview> counter_dashboard_overview(const DatabaseState& state,
                                                              CounterSession& session);

}  // namespace tavoline
