#pragma once
// Records that describe many orders at once or the outcome of an order-tracking action: queue
// lines, queue counts, checklist results, the two trash lists and the clear-all result.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "orders/order_detail.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"
#include "wire/json_writer.h"

namespace tavoline::orders {

struct OrderSummary {
    std::string id;
    std::string order_number;
    std::string customer_name;
    std::string customer_phone;
    std::string status;
    std::string received_at;
    std::optional<std::string> promised_at;
    std::int64_t total_minor = 0;
    std::int64_t paid_minor = 0;
    std::int64_t balance_minor = 0;
    std::uint32_t piece_count = 0;
    std::string payment_status;
    bool overdue = false;
    std::int64_t untagged_count = 0;
    std::optional<std::string> match_reason;
    std::string items_text;
    std::uint32_t handed_over_count = 0;
};

// One row of a customer's recent orders, its columns as read (NULL as none where allowed).
struct CustomerOrderRow {
    std::optional<double> total_amount;  // rupees
    std::optional<double> paid;          // rupees
    std::string id;
    std::string order_number;
    std::string customer_name;
    std::string customer_phone;
    std::string status;
    std::string received_at;
    std::optional<std::string> expected_ready_at;
    std::int64_t pieces = 0;
    std::string payment_status;
    std::int64_t overdue = 0;
    std::int64_t untagged = 0;
    std::string items_text;
    std::optional<std::int64_t> handed_over;
};

// Fails with the database error text when handed_over lies outside the unsigned 32-bit range
// (unlike pieces, which then counts as 0) or the amounts cannot be subtracted.
Result<OrderSummary> order_summary_from_customer_order(CustomerOrderRow row);

// One row of the customer detail's recent-orders statement, read by column name; a column that
// cannot be read fails with the database error text.
Result<OrderSummary> decode_customer_order_row(const storage::Row& row);

struct OrderQueueCounts {
    std::int64_t ready = 0;
    std::int64_t balance_due = 0;
    std::int64_t overdue = 0;
    std::int64_t in_process = 0;
    std::int64_t today = 0;
    std::int64_t all = 0;
    std::int64_t balance_due_minor = 0;
    std::int64_t open = 0;
    std::int64_t collected = 0;
};

struct PieceMatchResult {
    std::uint64_t matched_count = 0;
    std::uint64_t expected_count = 0;
    std::vector<std::string> missing_ids;
    std::vector<std::string> duplicate_ids;
    std::vector<std::string> wrong_order_ids;
    bool complete = false;
};

// The short ids of the pieces whose id is not among the matched ones, in piece order.
std::vector<std::string> collect_missing_piece_ids(const std::vector<OrderPiece>& pieces,
                                                   const std::set<std::string>& matched_ids);

struct TrashRequest {
    std::string order_id;
    std::string order_number;
    std::string customer_name;
    std::int64_t total_minor = 0;
    std::string reason;
    std::string requested_at;
    std::string requested_by;  // empty when no account matches
};

struct TrashedOrder {
    std::string order_id;
    std::string order_number;
    std::string customer_name;
    std::string customer_phone;
    std::string status;
    std::int64_t total_minor = 0;
    std::string received_at;
    std::string trashed_at;
    std::string trashed_by;  // empty when no account matches
    std::string reason;      // empty when there was no request
};

// One row of the trash-request and trashed-order lists, read by column name in the order of
// the record's fields. NULL reads as the empty text or 0; a missing column, another storage
// class or text that is not UTF-8 fails the row with the database error text.
Result<TrashRequest> decode_trash_request_row(const storage::Row& row);
Result<TrashedOrder> decode_trashed_order_row(const storage::Row& row);

struct ClearAllOrdersResult {
    std::int64_t orders = 0;
    std::int64_t customers = 0;
    std::string backup_path;
};

void write_json(wire::JsonWriter& out, const OrderSummary& summary);
void write_json(wire::JsonWriter& out, const OrderQueueCounts& counts);
void write_json(wire::JsonWriter& out, const PieceMatchResult& result);
void write_json(wire::JsonWriter& out, const TrashRequest& request);
void write_json(wire::JsonWriter& out, const TrashedOrder& order);
void write_json(wire::JsonWriter& out, const ClearAllOrdersResult& result);

}  // namespace tavoline::orders
