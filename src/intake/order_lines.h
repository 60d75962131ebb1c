#pragma once
// The customer and the lines and pieces of an order, written inside the write of a save or of a
// bill edit that rebuilds the lines.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orders/order_detail.h"
#include "orders/order_inputs.h"
#include "orders/quote_records.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// "{day key}{sequence, at least four digits}".
std::string format_bill_number(std::string_view day_key, std::int64_t sequence);

// The saved customer the draft names (its address filled in when the stored one is blank), or a
// new customer.
Result<std::string> resolve_order_customer(storage::Connection& transaction,
                                           const orders::CustomerInput& customer,
                                           std::string_view phone, std::string_view time_text);

struct OrderPieces {
    std::vector<orders::OrderPiece> pieces;  // in creation order, which is position order
    std::uint32_t tagged_count = 0;
};

// One line row per quote line, then the pieces: the tagged ones (every service but "iron") first,
// so that they hold positions 1 to the tagged count and a tag reads "p of t" among tags only.
Result<OrderPieces> insert_order_lines(storage::Connection& transaction, const orders::Quote& quote,
                                       std::string_view order_id, std::string_view bill_number,
                                       std::string_view time_text);

}  // namespace tavoline
