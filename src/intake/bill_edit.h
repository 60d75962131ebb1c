#pragma once
// counter_edit_order: an administrator changes a saved bill -- lines, prices, discount, customer --
// with a reason. Lines are updated in place when only prices moved and rebuilt when they changed
// (while no piece has been checked). The bill number, times, status and payments stay.

#include <string>
#include <vector>

#include "orders/order_detail.h"
#include "orders/order_inputs.h"
#include "orders/quote_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline {

// Position by position the same garment, service and quantity; the caller first requires the
// two lists to be of one length.
bool same_order_lines(const std::vector<orders::OrderLine>& saved,
                      const std::vector<orders::QuoteLine>& fresh);

Result<orders::OrderDetail> edit_counter_order(const DatabaseState& state, CounterSession& session,
                                               SystemTime now, const std::string& order_id,
                                               const orders::EditOrderInput& input);

Result<orders::OrderDetail> counter_edit_order(const DatabaseState& state, CounterSession& session,
                                               std::string order_id, orders::EditOrderInput input);

}  // namespace tavoline
