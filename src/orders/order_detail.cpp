/*
 * Works out an order's paid, balance and refund-due amounts from its payments, and reads a manual
 * discount back out of audit details JSON without ever failing. The write_json overloads emit each
 * detail record as a JSON object with camelCase keys. Key order on the wire is the order of the
 * calls. The OrderDetail writer emits its scalar fields first and then its payments, lines, pieces
 * and print jobs under their own keys.
 */
#include "orders/order_detail.h"

#include "orders/order_statuses.h"
#include "support/money.h"
#include "wire/column_rules.h"
#include "wire/reply_encoder.h"
#include "wire/value_readers.h"

namespace tavoline::orders {

Result<OrderAmounts> order_amounts(std::int64_t total_minor, std::string_view status,
                                   const std::vector<OrderPayment>& payments) {
    // One failure text covers both an overflowing sum and an overflowing balance, so callers
    // cannot tell which step failed.
    auto out_of_range = [] { return wire::database_error("the order's amounts are out of range"); };
    OrderAmounts amounts;
    std::int64_t voided_minor = 0;
    for (const auto& payment : payments) {
        // The reference picks which sum a payment adds into: payments of 3000, 2000 (voided) and
        // 1000 give paid 4000 and a voided total of 2000.
        std::int64_t& sum = payment.voided ? voided_minor : amounts.paid_minor;
        // checked_add refuses a sum beyond the int64 range, so corrupt stored amounts fail instead
        // of wrapping.
        auto added = checked_add(sum, payment.amount_minor);
        if (!added) return out_of_range();
        sum = *added;
    }
    // The balance may go negative: a total of 3500 with 4000 paid gives -500.
    auto balance = checked_sub(total_minor, amounts.paid_minor);
    if (!balance) return out_of_range();
    amounts.balance_minor = *balance;
    // Cancelling voids every payment of the order, so what is owed back is what was voided.
    amounts.refund_due_minor = status == kCancelledStatus ? voided_minor : 0;
    return amounts;
}

std::int64_t manual_discount_from_audit_details(std::optional<std::string_view> details_json) {
    // No path here fails: a missing row, unparseable text, a non-object, an absent member or a
    // non-integer member all give 0, so callers cannot tell an absent discount from a malformed
    // one.
    if (!details_json) return 0;
    auto details = wire::parse_json(*details_json);
    if (!details || !details->is_object()) return 0;
    auto member = details->find("manualDiscountMinor");
    if (member == details->end()) return 0;
    auto amount = wire::read_i64(*member);
    return amount ? *amount : 0;
}

// Every member is written, including an absent reference, whose output depends on how the writer
// renders an empty optional.
void write_json(wire::JsonWriter& out, const OrderPayment& payment) {
    out.begin_object();
    out.key("id").value(payment.id);
    out.key("at").value(payment.at);
    out.key("method").value(payment.method);
    out.key("amountMinor").value(payment.amount_minor);
    out.key("reference").value(payment.reference);
    out.key("kind").value(payment.kind);
    out.key("voided").value(payment.voided);
    out.end_object();
}

void write_json(wire::JsonWriter& out, const OrderLine& line) {
    out.begin_object();
    out.key("itemId").value(line.item_id);
    out.key("garmentId").value(line.garment_id);
    out.key("serviceId").value(line.service_id);
    out.key("garment").value(line.garment);
    out.key("service").value(line.service);
    out.key("quantity").value(line.quantity);
    out.key("unitPriceMinor").value(line.unit_price_minor);
    out.key("lineTotalMinor").value(line.line_total_minor);
    out.key("pieceCount").value(line.piece_count);
    out.key("handedOverCount").value(line.handed_over_count);
    out.end_object();
}

// matched is written as stored, beside the two flags it stands for; nothing here recomputes it
// from packing_matched or collection_matched.
void write_json(wire::JsonWriter& out, const OrderPiece& piece) {
    out.begin_object();
    out.key("id").value(piece.id);
    out.key("shortId").value(piece.short_id);
    out.key("garmentId").value(piece.garment_id);
    out.key("garment").value(piece.garment);
    out.key("service").value(piece.service);
    out.key("position").value(piece.position);
    out.key("total").value(piece.total);
    out.key("tagged").value(piece.tagged);
    out.key("matched").value(piece.matched);
    out.key("packingMatched").value(piece.packing_matched);
    out.key("collectionMatched").value(piece.collection_matched);
    out.end_object();
}

void write_json(wire::JsonWriter& out, const PrintJobRecord& job) {
    out.begin_object();
    out.key("id").value(job.id);
    out.key("kind").value(job.kind);
    out.key("state").value(job.state);
    out.key("printerId").value(job.printer_id);
    out.key("osJobId").value(job.os_job_id);
    out.key("lastError").value(job.last_error);
    out.key("orderId").value(job.order_id);
    out.key("orderNumber").value(job.order_number);
    out.end_object();
}

// The amounts are written as the record holds them, so paid, balance and refund due must already
// be derived; read_order_detail fills them with order_amounts before returning.
void write_json(wire::JsonWriter& out, const OrderDetail& d) {
    out.begin_object();
    out.key("orderId").value(d.order_id);
    out.key("orderNumber").value(d.order_number);
    out.key("customerName").value(d.customer_name);
    out.key("customerPhone").value(d.customer_phone);
    out.key("receivedAt").value(d.received_at);
    out.key("promisedAt").value(d.promised_at);
    out.key("status").value(d.status);
    out.key("paymentStatus").value(d.payment_status);
    out.key("collectedAt").value(d.collected_at);
    out.key("totalMinor").value(d.total_minor);
    out.key("subtotalMinor").value(d.subtotal_minor);
    out.key("discountMinor").value(d.discount_minor);
    out.key("manualDiscountMinor").value(d.manual_discount_minor);
    out.key("paidMinor").value(d.paid_minor);
    out.key("balanceMinor").value(d.balance_minor);
    out.key("refundDueMinor").value(d.refund_due_minor);
    out.key("payments");
    write_json(out, d.payments);
    out.key("lines");
    write_json(out, d.lines);
    out.key("pieces");
    write_json(out, d.pieces);
    out.key("printJobs");
    write_json(out, d.print_jobs);
    out.end_object();
}

}  // namespace tavoline::orders
