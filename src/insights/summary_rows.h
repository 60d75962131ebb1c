#pragma once
// The parts of the sales summary that add up: the matching orders by status and creator, the
// period's payments taken and voided by method, taker and kind, and the matching orders' lines by
// service. Each part is a list of groups, read row by row here or added up from kept shop days,
// and the groups of several sources add up to those of their union.

#include <string>
#include <string_view>
#include <vector>

#include "insights/grouped_rows.h"
#include "insights/sales_conditions.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

struct SummaryGroups {
    std::vector<RowGroup> orders;     // status, creator; gross, discount, net, pieces
    std::vector<RowGroup> collected;  // method, taker, kind; amount
    std::vector<RowGroup> refunded;   // the same, at the time the payment was voided
    std::vector<RowGroup> services;   // service; pieces, amount (left empty without services)
};

// The summary's groups read row by row; `services` also reads the lines.
Result<SummaryGroups> row_summary_groups(storage::Connection& connection,
                                         const ValidSalesFilter& filter, bool services);

// Adds the groups of `more` into those of `into`, part by part; false where a sum would leave the
// 64-bit range (`into` is then half added).
bool add_summary_groups(SummaryGroups& into, const SummaryGroups& more);

// The row statements of the summary, each added up by group in the program: the matching orders
// (status, creator, then gross, discount, net and piece count; `with_keys` puts each order's
// received time and id first), the period's payments at `time_column`, "p.recorded_at"
// (collections) or "p.voided_at" (refunds): method, recorder, kind, then amount; and the matching
// orders' lines (service, then pieces and amount).
std::string summary_order_rows_sql(const ValidSalesFilter& filter, bool with_keys = false);
std::string payment_rows_sql(const ValidSalesFilter& filter, std::string_view time_column);
std::string service_line_rows_sql(const ValidSalesFilter& filter);

}  // namespace tavoline
