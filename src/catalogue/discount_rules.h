#pragma once
// The automatic discounts: one shop-wide rule and at most one rule a customer, which replaces the
// shop-wide one for that customer. Rules are switched off, never deleted.

#include <optional>
#include <string>
#include <vector>

#include "catalogue/catalogue_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// Administrator only; the permission is checked before any value. `customer_id` none means the
// shop-wide rule. Creates the scope's rule on its first save and updates it afterwards.
Status set_counter_discount(const DatabaseState& state, CounterSession& session,
                            const std::optional<std::string>& customer_id, std::int64_t percent_bp,
                            bool active, const std::string& label);

Result<Done> counter_set_discount(const DatabaseState& state, CounterSession& session,
                                  std::optional<std::string> customer_id, std::int64_t percent_bp,
                                  bool active, std::string label);

// Every rule, switched-off ones too: the shop-wide rule first, then customers by current name.
Result<std::vector<records::DiscountRule>> counter_list_discounts(const DatabaseState& state,
                                                                  CounterSession& session);

}  // namespace tavoline
