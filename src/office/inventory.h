#pragma once
// The shop's supplies and their stock movements. Every stock change is one movement row; the
// stock never goes below zero, a rule held by the UPDATE itself.

#include <string>
#include <string_view>
#include <vector>

#include "office/office_inputs.h"
#include "office/office_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// At most 1,000,000 in size (as sent, before rounding), finite, and not negative unless allowed;
// the value rounded to three decimals, halves away from zero.
Result<double> check_stock_quantity(double value, std::string_view label, bool allow_negative);

Result<std::vector<InventoryItemRecord>> counter_list_inventory(const DatabaseState& state,
                                                                CounterSession& session);

Result<InventoryItemRecord> counter_create_inventory_item(const DatabaseState& state,
                                                          CounterSession& session,
                                                          InventoryItemInput input);

Result<InventoryItemRecord> counter_adjust_inventory(const DatabaseState& state,
                                                     CounterSession& session,
                                                     StockAdjustment input);

Result<Done> counter_delete_inventory_item(const DatabaseState& state, CounterSession& session,
                                           std::string item_id, std::string reason);

}  // namespace tavoline
