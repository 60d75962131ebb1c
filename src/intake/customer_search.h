#pragma once
// counter_search_customers: the saved customers that match what has been typed so far, so a
// returning customer is picked rather than entered again. A text with a letter searches names,
// any other text the beginning of phone numbers; at most 20 answers.

#include <string>
#include <vector>

#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline {

inline constexpr int kCustomerMatchLimit = 20;

// The lookup by name (?1 a pattern of the name key) or by the beginning of a phone (?1 its
// digits and a percent sign), walking the names or ranking only the customers the text index
// names (?2 its query).
std::string customer_lookup_statement(bool by_name, bool through_text_index);

Result<std::vector<wire::Json>> counter_search_customers(const DatabaseState& state,
                                                         CounterSession& session,
                                                         std::string query);

}  // namespace tavoline
