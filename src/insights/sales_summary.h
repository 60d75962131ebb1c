#pragma once
// The sales summary of one filter: billed totals of the matching orders, money collected and
// refunded in the period by method, kind and staff member, cancellations timed by when they
// happened, the period's expenses, and the profit of an unfiltered view.

#include <map>
#include <string>
#include <vector>

#include "insights/report_records.h"
#include "insights/sales_conditions.h"
#include "insights/sales_rows.h"
#include "insights/summary_rows.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// Runs on the caller's read; neither commits nor rolls back. A range alone adds up the figures its
// whole shop days keep where they can answer exactly, else (and with `rows_only`) reads the rows.
Result<records::SalesSummary> compute_sales_summary(storage::Connection& connection,
                                                    const ValidSalesFilter& filter,
                                                    bool include_services, bool rows_only = false);

// The count and total of the orders cancelled in the period (columns n, amount), each timed by
// its newest cancellation audit row, else its last update; the filter must carry a range.
std::string cancellations_sql(const ValidSalesFilter& filter);

void sort_method_sales(std::vector<records::MethodSales>& list);
void sort_status_sales(std::vector<records::StatusSales>& list);
void sort_staff_sales(std::vector<records::StaffSales>& list);
void sort_service_sales(std::vector<records::ServiceSales>& list);

Result<records::SalesSummary> counter_sales_summary(const DatabaseState& state,
                                                    CounterSession& session,
                                                    records::SalesFilter filter);

}  // namespace tavoline
