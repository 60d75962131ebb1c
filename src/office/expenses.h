#pragma once
// The shop's expenses: listed by shop date with the total of every match, recorded by any active
// account, removed by an administrator with a reason. An expense is never edited.

#include <string>

#include "office/office_inputs.h"
#include "office/office_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Result<ExpenseList> counter_list_expenses(const DatabaseState& state, CounterSession& session,
                                          ExpenseFilter filter);

Result<ExpenseRecord> counter_create_expense(const DatabaseState& state, CounterSession& session,
                                             ExpenseInput input);

Result<Done> counter_delete_expense(const DatabaseState& state, CounterSession& session,
                                    std::string expense_id, std::string reason);

}  // namespace tavoline
