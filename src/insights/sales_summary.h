#pragma once
// The sales summary of one filter: billed totals of the matching orders, money collected and
// refunded in the period by method, kind and staff member, cancellations timed by when they
// happened, the period's expenses, and the profit of an unfiltered view.

#include <map>
#include <string>
#include <vector>

#include "insights/sales_conditions.h"
#include "records/report_records.h"
#include "records/sales_rows.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// Runs on the caller's read; neither commits nor rolls back.
Result<records::SalesSummary> compute_sales_summary(storage::Connection& connection,
                                                    const ValidSalesFilter& filter,
                                                    bool include_services);

// The payments of the period at `time_column`, "p.recorded_at" (collections) or "p.voided_at"
// (refunds): grouped by method and recording staff member, and summed by kind.
struct PaymentSums {
    std::vector<records::PaymentGroupRow> groups;
    std::int64_t advance_minor = 0;
    std::int64_t balance_minor = 0;  // every kind but "advance"
};
Result<PaymentSums> sum_payments_by_method_and_staff(storage::Connection& connection,
                                                     const ValidSalesFilter& filter,
                                                     std::string_view time_column);

// The row statements of the summary, each added up by group in the program: the matching orders
// (status, creator, then gross, discount, net and piece count; `with_keys` puts each order's
// received time and id first), the period's payments at
// `time_column` (method, recorder, kind, then amount) and the matching orders' lines (service,
// then pieces and amount).
std::string summary_order_rows_sql(const ValidSalesFilter& filter, bool with_keys = false);
std::string payment_rows_sql(const ValidSalesFilter& filter, std::string_view time_column);
std::string service_line_rows_sql(const ValidSalesFilter& filter);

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
