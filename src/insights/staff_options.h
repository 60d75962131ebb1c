#pragma once
// The choices of the sales screen's staff filter: every account that created an order or recorded
// a payment, active or not, by name.

#include <vector>

#include "insights/report_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// The accounts that created an order or recorded a payment, by name.
extern const char* const kStaffOptionsSql;

Result<std::vector<records::StaffOption>> counter_sales_staff_options(const DatabaseState& state,
                                                                      CounterSession& session);

}  // namespace tavoline
