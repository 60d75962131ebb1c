#pragma once
// One page of the orders a sales filter selects, newest first, with the count of all of them; the
// dashboard's recent orders are the same list under its own filter.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "insights/report_records.h"
#include "insights/sales_conditions.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// "Choose a page of 1 to 100 rows starting at most 100000 rows in." unless the page is usable.
Status check_sales_page(std::uint32_t offset, std::uint32_t limit);

// The one integer of a counting statement built from the filter's conditions.
Result<std::int64_t> count_sales_rows(storage::Connection& connection, std::string_view sql,
                                      const ValidSalesFilter& filter);

// The number of orders of the filter.
std::string sales_orders_count_sql(const ValidSalesFilter& filter);
// Which comes first in a page: the sales list takes the latest received instant, the dashboard's
// recent orders the greatest stored received time as its text reads, each then the greatest id.
enum class RecentOrder { by_received_instant, by_received_text };

// The page statement: the page's ids picked over the orders alone, the per-row figures for those.
std::string sales_orders_page_sql(const ValidSalesFilter& filter, std::uint32_t limit,
                                  std::uint32_t offset,
                                  RecentOrder order = RecentOrder::by_received_instant);
// The newest cancellation of each order of a JSON array of ids (one parameter).
extern const char* const kCancellationTimesSql;

// `cancelled_at` maps an order id to the time of its newest cancellation.
Result<records::SalesOrderRecord> decode_sales_order_row(
    const storage::Row& row, const std::map<std::string, std::string>& cancelled_at);

// The page's orders on the caller's read: its ids picked first, then the figures of those rows.
Result<std::vector<records::SalesOrderRecord>> list_recent_orders(storage::Connection& connection,
                                                                  const ValidSalesFilter& filter,
                                                                  std::uint32_t limit,
                                                                  std::uint32_t offset,
                                                                  RecentOrder order);

Result<records::SalesPage<records::SalesOrderRecord>> counter_sales_orders(
    const DatabaseState& state, CounterSession& session, records::SalesFilter filter,
    std::uint32_t offset, std::uint32_t limit);

}  // namespace tavoline
