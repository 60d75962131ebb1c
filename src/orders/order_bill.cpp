/*
 * Builds a printable bill from a quote and the order's header data, and later refreshes its paid
 * amount and balance from the stored order. build_bill_document trusts the paid_minor its caller
 * passes. set_current_payments overwrites only those two fields, so it can follow the build or
 * update a stored bill. Its subtraction is checked, so amounts beyond the 64-bit range fail with a
 * database error instead of wrapping.
 */
#include "orders/order_bill.h"

#include "orders/payment_rows.h"
#include "storage/database_error.h"
#include "support/money.h"
#include "support/rfc3339_time.h"
#include "support/shop_time.h"

namespace tavoline::orders {

Result<documents::BillDocument> build_bill_document(const documents::BillHeader& header,
                                                    std::string_view order_number,
                                                    SystemTime received_at, const Quote& quote,
                                                    std::string_view customer_name,
                                                    std::string_view customer_phone,
                                                    std::int64_t paid_minor) {
    // The promise is parsed before anything is filled, so a bad promisedAt returns the failure and
    // no partly built bill.
    auto promised = parse_rfc3339(quote.promised_at);
    if (!promised) return std::move(promised).failure();
    documents::BillDocument bill;
    bill.header = header;
    bill.order_number = std::string(order_number);
    bill.created_at_ist = format_bill_time(received_at);
    bill.promised_at_ist = format_bill_time(*promised);
    bill.customer_name = std::string(customer_name);
    bill.customer_phone = std::string(customer_phone);
    for (const auto& line : quote.lines) {
        bill.items.push_back({line.garment, line.service, line.quantity, line.unit_price_minor,
                              line.line_total_minor});
    }
    bill.subtotal_minor = quote.subtotal_minor;
    // A manual discount replaces the percentage on the printed bill: with manual_discount_minor
    // 5000 the percent shows as 0, while discount_minor is still copied from the quote unchanged.
    bill.discount_percent_bp = quote.manual_discount_minor > 0 ? 0 : quote.discount_percent_bp;
    bill.discount_minor = quote.discount_minor;
    bill.paid_minor = paid_minor;
    // Below zero when more was paid than an edited total: still a valid bill.
    bill.balance_minor = quote.total_minor - paid_minor;
    bill.physical_piece_count = quote.piece_count;
    return bill;
}

Status set_current_payments(storage::Connection& connection, std::string_view order_id,
                            documents::BillDocument& bill) {
    auto amounts = load_order_total_and_paid(connection, order_id);
    if (!amounts) return std::move(amounts).failure();
    // With a total of 12000 and 15000 paid the balance is -3000, which is kept; only a result
    // outside the int64 range fails.
    auto balance = checked_sub(amounts->total_minor, amounts->paid_minor);
    if (!balance) return fail(db_error_text("the order's amounts are out of range"));
    bill.paid_minor = amounts->paid_minor;
    bill.balance_minor = *balance;
    return done();
}

}  // namespace tavoline::orders
