#pragma once
// The lines of a bill before and after an edit, as the edit's audit details list them: objects
// with garment, quantity, service and unitPriceMinor (in that, their byte, order).

#include <vector>

#include "records/json_value.h"
#include "records/order_detail.h"
#include "records/quote_records.h"

namespace tavoline::records {

std::vector<Json> line_summaries(const std::vector<OrderLine>& lines);
std::vector<Json> line_summaries(const std::vector<QuoteLine>& lines);

}  // namespace tavoline::records
