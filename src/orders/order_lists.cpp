/*
 * Turns order rows read from storage into the records of order lists, and writes those records as
 * JSON objects. A customer's order row is first read by column name into CustomerOrderRow. Its
 * rupee amounts and counts are then checked and converted into an OrderSummary that holds money in
 * minor units. The trash rows are read straight into their records, because their totals already
 * arrive as integers. Each write_json overload emits one object whose camelCase keys follow the
 * record's field order, so renaming a key here changes the reply that clients read.
 */
#include "orders/order_lists.h"

#include "support/money.h"
#include "wire/column_rules.h"
#include "wire/reply_encoder.h"
#include "wire/row_fields.h"

namespace tavoline::orders {

// Takes the row by value so that its strings can be moved into the summary. Example: a total of
// 250.50 rupees and 100 rupees paid become 25050 and 10000 paise, which leaves a balance of 15050.
Result<OrderSummary> order_summary_from_customer_order(CustomerOrderRow row) {
    OrderSummary summary;
    summary.total_minor = wire::paise_from_rupee_column(row.total_amount);
    summary.paid_minor = wire::paise_from_rupee_column(row.paid);
    // The balance comes from the converted paise, not from the raw doubles, so it always equals
    // total_minor minus paid_minor as the reply shows them.
    auto balance = checked_sub(summary.total_minor, summary.paid_minor);
    if (!balance) return wire::database_error("the order's amounts are out of range");
    // Both checks that can fail run before any field is moved, so the moves below happen only for
    // a row that is returned.
    auto handed_over = wire::unsigned_column(row.handed_over);
    if (!handed_over) {
        // The bounds in this text are those of std::uint32_t, the type of handed_over_count.
        return wire::database_error("column `handed_over` holds " +
                                    std::to_string(*row.handed_over) + ", outside 0 to 4294967295");
    }
    summary.id = std::move(row.id);
    summary.order_number = std::move(row.order_number);
    summary.customer_name = std::move(row.customer_name);
    summary.customer_phone = std::move(row.customer_phone);
    summary.status = std::move(row.status);
    summary.received_at = std::move(row.received_at);
    summary.promised_at = std::move(row.expected_ready_at);
    summary.balance_minor = *balance;
    summary.piece_count = wire::piece_count_or_zero(row.pieces);
    summary.payment_status = std::move(row.payment_status);
    summary.overdue = wire::flag_column(row.overdue);
    summary.untagged_count = row.untagged;
    // This path never has a match reason; assigning nullopt keeps that visible, even though
    // nullopt is already the default.
    summary.match_reason = std::nullopt;
    summary.items_text = std::move(row.items_text);
    summary.handed_over_count = *handed_over;
    return summary;
}

// Reads every column by name, then hands the filled row to order_summary_from_customer_order, so
// the range checks and the rupee-to-paise conversion are shared with any other source of
// CustomerOrderRow.
Result<OrderSummary> decode_customer_order_row(const storage::Row& row) {
    CustomerOrderRow read;
    // The amounts go through plain doubles because number() fills a double. Wrapping them
    // afterwards means that total_amount and paid are always set on this path.
    double total = 0, paid = 0;
    auto status = wire::RowFields(row)
                      .number("total_amount", total)
                      .number("paid", paid)
                      .text("id", read.id)
                      .text("order_number", read.order_number)
                      .text("customer_name", read.customer_name)
                      .text("customer_phone", read.customer_phone)
                      .text("status", read.status)
                      .text("received_at", read.received_at)
                      .text("payment_status", read.payment_status)
                      .text("items_text", read.items_text)
                      .optional_text("expected_ready_at", read.expected_ready_at)
                      .integer("pieces", read.pieces)
                      .integer("overdue", read.overdue)
                      .integer("untagged", read.untagged)
                      .optional_integer("handed_over", read.handed_over)
                      .status();
    // A column that failed to read stops the row here, before the conversion runs.
    if (!status) return std::move(status).failure();
    read.total_amount = total;
    read.paid = paid;
    return order_summary_from_customer_order(std::move(read));
}

// Looks up each piece's id in the matched set but reports the piece's short_id, keeping piece
// order and one entry per piece. Example: pieces a (short A1) and b (short A2) with matched {a}
// give [A2]. An empty set returns every short id.
std::vector<std::string> collect_missing_piece_ids(const std::vector<OrderPiece>& pieces,
                                                   const std::set<std::string>& matched_ids) {
    std::vector<std::string> missing;
    for (const auto& piece : pieces) {
        if (!matched_ids.contains(piece.id)) missing.push_back(piece.short_id);
    }
    return missing;
}

// The total arrives in minor units as an integer column, so no rupee conversion is applied here,
// unlike the customer order row.
Result<TrashRequest> decode_trash_request_row(const storage::Row& row) {
    TrashRequest request;
    auto read = wire::RowFields(row)
                    .text("id", request.order_id)
                    .text("order_number", request.order_number)
                    .text("customer_name", request.customer_name)
                    .integer("total_minor", request.total_minor)
                    .text("reason", request.reason)
                    .text("requested_at", request.requested_at)
                    .text("requested_by", request.requested_by)
                    .status();
    if (!read) return std::move(read).failure();
    return request;
}

Result<TrashedOrder> decode_trashed_order_row(const storage::Row& row) {
    TrashedOrder order;
    auto read = wire::RowFields(row)
                    .text("id", order.order_id)
                    .text("order_number", order.order_number)
                    .text("customer_name", order.customer_name)
                    .text("customer_phone", order.customer_phone)
                    .text("status", order.status)
                    .integer("total_minor", order.total_minor)
                    .text("received_at", order.received_at)
                    .text("trashed_at", order.trashed_at)
                    .text("trashed_by", order.trashed_by)
                    .text("reason", order.reason)
                    .status();
    if (!read) return std::move(read).failure();
    return order;
}

// Every member is written, including promisedAt and matchReason, which are optional and are passed
// to value() as they are.
void write_json(wire::JsonWriter& out, const OrderSummary& s) {
    out.begin_object();
    out.key("id").value(s.id);
    out.key("orderNumber").value(s.order_number);
    out.key("customerName").value(s.customer_name);
    out.key("customerPhone").value(s.customer_phone);
    out.key("status").value(s.status);
    out.key("receivedAt").value(s.received_at);
    out.key("promisedAt").value(s.promised_at);
    out.key("totalMinor").value(s.total_minor);
    out.key("paidMinor").value(s.paid_minor);
    out.key("balanceMinor").value(s.balance_minor);
    out.key("pieceCount").value(s.piece_count);
    out.key("paymentStatus").value(s.payment_status);
    out.key("overdue").value(s.overdue);
    out.key("untaggedCount").value(s.untagged_count);
    out.key("matchReason").value(s.match_reason);
    out.key("itemsText").value(s.items_text);
    out.key("handedOverCount").value(s.handed_over_count);
    out.end_object();
}

void write_json(wire::JsonWriter& out, const OrderQueueCounts& c) {
    out.begin_object();
    out.key("ready").value(c.ready);
    out.key("balanceDue").value(c.balance_due);
    out.key("overdue").value(c.overdue);
    out.key("inProcess").value(c.in_process);
    out.key("today").value(c.today);
    out.key("all").value(c.all);
    out.key("balanceDueMinor").value(c.balance_due_minor);
    out.key("open").value(c.open);
    out.key("collected").value(c.collected);
    out.end_object();
}

// Each id list is written by the list overload of write_json right after its key, so the key and
// its array stay adjacent inside the object.
void write_json(wire::JsonWriter& out, const PieceMatchResult& r) {
    out.begin_object();
    out.key("matchedCount").value(r.matched_count);
    out.key("expectedCount").value(r.expected_count);
    out.key("missingIds");
    write_json(out, r.missing_ids);
    out.key("duplicateIds");
    write_json(out, r.duplicate_ids);
    out.key("wrongOrderIds");
    write_json(out, r.wrong_order_ids);
    out.key("complete").value(r.complete);
    out.end_object();
}

void write_json(wire::JsonWriter& out, const TrashRequest& r) {
    out.begin_object();
    out.key("orderId").value(r.order_id);
    out.key("orderNumber").value(r.order_number);
    out.key("customerName").value(r.customer_name);
    out.key("totalMinor").value(r.total_minor);
    out.key("reason").value(r.reason);
    out.key("requestedAt").value(r.requested_at);
    out.key("requestedBy").value(r.requested_by);
    out.end_object();
}

void write_json(wire::JsonWriter& out, const TrashedOrder& o) {
    out.begin_object();
    out.key("orderId").value(o.order_id);
    out.key("orderNumber").value(o.order_number);
    out.key("customerName").value(o.customer_name);
    out.key("customerPhone").value(o.customer_phone);
    out.key("status").value(o.status);
    out.key("totalMinor").value(o.total_minor);
    out.key("receivedAt").value(o.received_at);
    out.key("trashedAt").value(o.trashed_at);
    out.key("trashedBy").value(o.trashed_by);
    out.key("reason").value(o.reason);
    out.end_object();
}

// backupPath is written as given, so an empty path is sent as the empty text.
void write_json(wire::JsonWriter& out, const ClearAllOrdersResult& r) {
    out.begin_object();
    out.key("orders").value(r.orders);
    out.key("customers").value(r.customers);
    out.key("backupPath").value(r.backup_path);
    out.end_object();
}

}  // namespace tavoline::orders
