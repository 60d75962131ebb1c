#pragma once
// The rows of one saved order -- payments, lines, pieces, print jobs and the bill's manual
// discount -- read on the connection the caller holds: a borrowed one, or its open write, whose
// own uncommitted changes the reads then see. Every statement searches by the order's id through
// an index. A row that cannot be read fails its whole list with the database error text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orders/order_detail.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::orders {

Result<OrderPayment> decode_order_payment_row(const storage::Row& row);
Result<OrderLine> decode_order_line_row(const storage::Row& row);
Result<OrderPiece> decode_order_piece_row(const storage::Row& row);
Result<PrintJobRecord> decode_print_job_row(const storage::Row& row);

// Every payment, voided ones included, by recorded_at then id.
Result<std::vector<OrderPayment>> query_order_payments(storage::Connection& connection,
                                                       std::string_view order_id);
// The lines in the order they were inserted, with their piece and hand-over counts.
Result<std::vector<OrderLine>> query_order_lines(storage::Connection& connection,
                                                 std::string_view order_id);
// The pieces by position, with their checklist marks.
Result<std::vector<OrderPiece>> query_order_pieces(storage::Connection& connection,
                                                   std::string_view order_id);
// Every print job of the order in every state, oldest first.
Result<std::vector<PrintJobRecord>> query_order_print_jobs(storage::Connection& connection,
                                                           std::string_view order_id);
// The stored document of the order's current bill: the newest first-print bill job (not a
// reprint), the later row when two share a time; none when the order has no such job.
Result<std::optional<std::string>> query_current_bill_payload(storage::Connection& connection,
                                                              std::string_view order_id);
// The manual discount of the newest bill save or edit audit row; 0 without one, and 0 when its
// details hold no usable integer (those details are never a reason to fail).
Result<std::int64_t> load_last_manual_discount(storage::Connection& connection,
                                               std::string_view order_id);

}  // namespace tavoline::orders
