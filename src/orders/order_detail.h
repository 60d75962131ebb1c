#pragma once
// One order's full detail, which every order-changing command and counter_get_order return,
// with its payments, lines, pieces and print jobs.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/result.h"
#include "wire/json_writer.h"

namespace tavoline::orders {

struct OrderPayment {
    std::string id;
    std::string at;
    std::string method;
    std::int64_t amount_minor = 0;
    std::optional<std::string> reference;
    std::string kind;
    bool voided = false;  // voided_at present, whatever its text
};

struct OrderLine {
    std::string item_id;
    std::string garment_id;  // empty when the line has no garment
    std::string service_id;  // empty when the line has no service
    std::string garment;
    std::string service;
    std::int64_t quantity = 0;
    std::int64_t unit_price_minor = 0;
    std::int64_t line_total_minor = 0;
    std::int64_t piece_count = 0;
    std::int64_t handed_over_count = 0;
};

struct OrderPiece {
    std::string id;
    std::string short_id;  // printed on the piece's tag
    std::string garment_id;
    std::string garment;
    std::string service;
    std::uint32_t position = 0;
    std::uint32_t total = 0;
    bool tagged = false;
    bool matched = false;  // packing_matched or collection_matched
    bool packing_matched = false;
    bool collection_matched = false;
};

struct PrintJobRecord {
    std::string id;
    std::string kind;
    std::string state;
    std::optional<std::string> printer_id;
    std::optional<std::string> os_job_id;
    std::optional<std::string> last_error;
    std::string order_id;
    std::string order_number;
};

struct OrderDetail {
    std::string order_id;
    std::string order_number;
    std::string customer_name;
    std::string customer_phone;
    std::string received_at;
    std::string promised_at;  // never null: a missing promise is the empty text
    std::string status;
    std::string payment_status;
    std::optional<std::string> collected_at;
    std::int64_t total_minor = 0;
    std::int64_t subtotal_minor = 0;
    std::int64_t discount_minor = 0;
    std::int64_t manual_discount_minor = 0;
    std::int64_t paid_minor = 0;
    std::int64_t balance_minor = 0;
    std::int64_t refund_due_minor = 0;
    std::vector<OrderPayment> payments;
    std::vector<OrderLine> lines;
    std::vector<OrderPiece> pieces;
    std::vector<PrintJobRecord> print_jobs;
};

// The amounts an order's detail works out from its total, status and payments.
struct OrderAmounts {
    std::int64_t paid_minor = 0;        // the payments that are not voided
    std::int64_t balance_minor = 0;     // total - paid; negative when overpaid
    std::int64_t refund_due_minor = 0;  // the voided payments when exactly "cancelled", else 0
};

// Fails with the database error text when stored amounts are too large to add up.
Result<OrderAmounts> order_amounts(std::int64_t total_minor, std::string_view status,
                                   const std::vector<OrderPayment>& payments);

// The manual discount kept in the details of the order's latest discount or edit audit row: its
// member "manualDiscountMinor" when that is a 64-bit integer, else 0 (also without a row, or
// when the details are not JSON).
std::int64_t manual_discount_from_audit_details(std::optional<std::string_view> details_json);

void write_json(wire::JsonWriter& out, const OrderPayment& payment);
void write_json(wire::JsonWriter& out, const OrderLine& line);
void write_json(wire::JsonWriter& out, const OrderPiece& piece);
void write_json(wire::JsonWriter& out, const PrintJobRecord& job);
void write_json(wire::JsonWriter& out, const OrderDetail& detail);

}  // namespace tavoline::orders
