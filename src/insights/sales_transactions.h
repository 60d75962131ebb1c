#pragma once
// One page of the money movements a sales filter selects: payments at the time they were taken and
// refunds at the time they were voided, newest first, with the count of all of them.

#include <cstdint>
#include <string>

#include "insights/sales_conditions.h"
#include "records/report_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// One half of the movements: `kind` "payment" at "p.recorded_at", or "refund" at "p.voided_at".
std::string sales_transaction_select(const ValidSalesFilter& filter, std::string_view kind,
                                     std::string_view time_column);
// Both halves; ?1 to ?3 occur in each and are bound once.
std::string sales_transactions_union(const ValidSalesFilter& filter);

// The page statement: the page's movements picked by their keys, then read in full.
std::string sales_transactions_page_sql(const ValidSalesFilter& filter, std::uint32_t limit,
                                        std::uint32_t offset);

Result<records::SalesPage<records::SalesTransactionRecord>> counter_sales_transactions(
    const DatabaseState& state, CounterSession& session, records::SalesFilter filter,
    std::uint32_t offset, std::uint32_t limit);

}  // namespace tavoline
