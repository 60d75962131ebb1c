#pragma once
// counter_preview_order_bill and counter_preview_draft_bill: a bill laid out on screen as the bill
// printer would lay it out. Either role may ask; neither prints, takes a bill number or writes.

#include <string>

#include "documents/layout_records.h"
#include "orders/order_inputs.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// The order's newest bill that is not a reprint, as stored, with the paid amount and balance the
// order has now.
Result<documents::PrintLayout> counter_preview_order_bill(const DatabaseState& state,
                                                          CounterSession& session,
                                                          std::string order_id);

// The bill the order being entered would get if it were saved now, under "NOT SAVED YET", with
// nothing paid and the current shop settings.
Result<documents::PrintLayout> counter_preview_draft_bill(const DatabaseState& state,
                                                          CounterSession& session,
                                                          orders::OrderInput input);

}  // namespace tavoline
