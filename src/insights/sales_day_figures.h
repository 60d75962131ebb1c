#pragma once
// The sales summary's groups from the figures each shop day keeps (the `sales_day_orders`,
// `sales_day_lines` and `sales_day_payments` tables, kept in step by triggers): a summary without
// filters adds up the whole days inside its range and reads only the days at its edges row by row.
// A year of orders, lines and payments is then a year of a few small rows a day.

#include <cstdint>
#include <optional>
#include <string>

#include "insights/summary_rows.h"

namespace tavoline {

// The summary's groups of the filter, or none where the kept figures cannot give exactly those of
// the rows: a filter beyond the range, a range without kept days, a kept day with a row the
// summary reads otherwise (`odd`) or a key that is not valid UTF-8, a sum past the 64-bit range, or
// a failure reading the edge days (the rows then give their own answer).
Result<std::optional<SummaryGroups>> kept_summary_groups(storage::Connection& connection,
                                                         const ValidSalesFilter& filter,
                                                         bool services);

// The kept figures of the days [?1, ?2): the odd count and the count of rows first, then the keys
// and what they add up (the count again first). Orders (by status and creator) and lines (by
// service) leave out cancelled orders unless `cancelled`; payments are those taken or, with
// `voided`, those voided on the days.
std::string kept_order_figures_sql(bool cancelled);
std::string kept_line_figures_sql(bool cancelled);
std::string kept_payment_figures_sql(bool voided);

}  // namespace tavoline
