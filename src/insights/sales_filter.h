#pragma once
// The range and filters of every sales report. The sales commands validate the values.

#include <optional>
#include <string>
#include <vector>

#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline::records {

struct SalesFilter {
    std::string from;
    std::string to;
    std::vector<std::string> payment_methods;
    std::vector<std::string> statuses;
    std::optional<std::string> staff_id;
    std::optional<std::string> search;
    bool discounted_only = false;
    bool include_cancelled = false;
};

// The `filter` of the four sales commands.
Result<SalesFilter> read_sales_filter_argument(const wire::Json& value);

}  // namespace tavoline::records
