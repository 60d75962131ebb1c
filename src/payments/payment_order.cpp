/*
 * Reads what a payment needs of an order (total in paise, status and whether it is trashed) and
 * the balance left after its live payments.
 */
#include "payments/payment_order.h"

#include <limits>

#include "orders/order_detail_loader.h"
#include "orders/payment_rows.h"
#include "session/handler_helpers.h"
#include "storage/database_error.h"
#include "support/money.h"
#include "wire/row_fields.h"

namespace tavoline {

Result<std::optional<PayableOrder>> read_payable_order(storage::Connection& transaction,
                                                       std::string_view order_id) {
    auto row = transaction.query_first(
        "SELECT total_amount,status,trashed_at FROM orders WHERE id=?", {order_id});
    if (!row) return fail(db_error_text(row.message()));
    // A missing row is not a failure, so each caller chooses its own answer for an unknown order.
    if (!*row) return std::optional<PayableOrder>();
    double total = 0;
    std::optional<std::string> trashed_at;
    PayableOrder order;
    auto read = wire::RowFields(**row)
                    .number("total_amount", total)
                    .text("status", order.status)
                    .optional_text("trashed_at", trashed_at)
                    .status();
    if (!read) return std::move(read).failure();
    // The stored total is a floating rupee number; it becomes paise here, so every later
    // comparison is in whole paise.
    order.total_minor = paise_from_rupees(total);
    // Only a NULL trashed_at leaves the order out of the trash.
    order.trashed = trashed_at.has_value();
    return std::optional<PayableOrder>(std::move(order));
}

Result<std::int64_t> outstanding_balance(storage::Connection& transaction,
                                         std::string_view order_id, std::int64_t total_minor) {
    auto paid = orders::sum_order_payments(transaction, order_id);
    if (!paid) return std::move(paid).failure();
    // Example: a total of 50000 with 20000 paid gives 30000, and 15000 paid gives -5000, so any
    // payment is refused. An overflowing difference gives the lowest int64, which every amount
    // exceeds.
    return checked_sub(total_minor, *paid).value_or(std::numeric_limits<std::int64_t>::min());
}

}  // namespace tavoline
