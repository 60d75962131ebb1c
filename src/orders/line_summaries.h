#pragma once
// The lines of a bill before and after an edit, as the edit's audit details list them: objects
// with garment, quantity, service and unitPriceMinor (in that, their byte, order).

#include <vector>

#include "orders/order_detail.h"
#include "orders/quote_records.h"
#include "wire/json_value.h"

namespace tavoline::orders {

std::vector<wire::Json> line_summaries(const std::vector<OrderLine>& lines);
std::vector<wire::Json> line_summaries(const std::vector<QuoteLine>& lines);

}  // namespace tavoline::orders
