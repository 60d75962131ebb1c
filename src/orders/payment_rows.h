#pragma once
// The ledger of an order's money: payment rows, what they add up to, and the order's
// payment_status kept in step with both. The writes run on the caller's open write transaction,
// so a payment and the status it causes commit or roll back together.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::orders {

struct NewPaymentRow {
    std::string_view order_id;
    std::int64_t amount_minor = 0;
    std::string_view method;
    std::optional<std::string> reference;
    std::string_view kind;  // kAdvancePayment or kSettlementPayment
    std::string_view recorded_by;
    std::string_view now;  // recorded_at, created_at and updated_at
};

// Checks nothing: the caller has validated amount, method and reference. The new payment's id.
Result<std::string> insert_payment_row(storage::Connection& transaction, const NewPaymentRow& row);

// The live (not voided) payments of the order, each turned into paise on its own before adding;
// 0 without any, also for an order id that matches nothing.
Result<std::int64_t> sum_order_payments(storage::Connection& connection, std::string_view order_id);

struct OrderTotalAndPaid {
    std::int64_t total_minor = 0;
    std::int64_t paid_minor = 0;
};

// Fails with the database error text when no order has that id.
Result<OrderTotalAndPaid> load_order_total_and_paid(storage::Connection& connection,
                                                    std::string_view order_id);

// "paid" when the total is 0 or paid equals it, "overpaid" above it, "partially_paid" when
// something but not all is paid, else "unpaid"; `force_unpaid` (a cancellation) always "unpaid".
std::string_view payment_status_for(std::int64_t total_minor, std::int64_t paid_minor,
                                    bool force_unpaid);

// Writes the status the order's total and live payments give now, and `now` as updated_at.
// Fails with the database error text when no order has that id.
Status refresh_payment_status(storage::Connection& transaction, std::string_view order_id,
                              std::string_view now, bool force_unpaid);

}  // namespace tavoline::orders
