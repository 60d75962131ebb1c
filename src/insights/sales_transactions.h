#pragma once
// One page of the money movements a sales filter selects: payments at the time they were taken and
// refunds at the time they were voided, newest first, with the count of all of them.

#include <cstdint>
#include <string>

#include "insights/report_records.h"
#include "insights/sales_conditions.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// The number of movements (payments taken and payments voided) of the filter.
std::string sales_transactions_count_sql(const ValidSalesFilter& filter);

// The page statement: the page's movements picked by their keys, then read in full, newest first.
// `offset` counts from the newest movement, or from the oldest when `from_oldest`.
std::string sales_transactions_page_sql(const ValidSalesFilter& filter, std::uint32_t limit,
                                        std::uint32_t offset, bool from_oldest = false);

// The rows of a page of `total` movements, counted from whichever end is nearer.
struct MovementWindow {
    std::uint32_t limit = 0;
    std::uint32_t offset = 0;
    bool from_oldest = false;
};
MovementWindow sales_transactions_window(std::int64_t total, std::uint32_t offset,
                                         std::uint32_t limit);

Result<records::SalesPage<records::SalesTransactionRecord>> counter_sales_transactions(
    const DatabaseState& state, CounterSession& session, records::SalesFilter filter,
    std::uint32_t offset, std::uint32_t limit);

}  // namespace tavoline
