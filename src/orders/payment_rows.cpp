/*
 * Writes payment rows for an order, and derives the order's payment status from its stored total
 * and the sum of its unvoided payments. Amounts are stored in rupees as doubles and converted to
 * integer paise on every read, so the status comparisons run on whole paise.
 */
#include "orders/payment_rows.h"

#include "storage/database_error.h"
#include "support/money.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline::orders {
namespace {

Result<std::int64_t> load_order_total(storage::Connection& connection, std::string_view order_id) {
    auto row = connection.query_first("SELECT total_amount FROM orders WHERE id=?", {order_id});
    if (!row) return fail(db_error_text(row.message()));
    // A missing order fails here rather than reading as a zero total.
    if (!*row) return fail(db_error_text("query returned no rows"));
    double total = 0;
    auto read = wire::RowFields(**row).number("total_amount", total).status();
    if (!read) return std::move(read).failure();
    return paise_from_rupees(total);
}

}  // namespace

Result<std::string> insert_payment_row(storage::Connection& transaction, const NewPaymentRow& row) {
    std::string id = new_uuid_text();
    auto inserted = transaction.execute(
        "INSERT INTO payments(id,order_id,amount,method,reference_number,recorded_at,recorded_by,"
        "created_at,updated_at,origin_device_id,kind) VALUES(?,?,?,?,?,?,?,?,?,?,?)",
        {id, row.order_id, static_cast<double>(row.amount_minor) / 100.0, row.method, row.reference,
         row.now, row.recorded_by, row.now, row.now, "counter", row.kind});
    if (!inserted) return fail(db_error_text(inserted.message()));
    return id;
}

Result<std::int64_t> sum_order_payments(storage::Connection& connection,
                                        std::string_view order_id) {
    auto rows = connection.query(
        "SELECT amount FROM payments WHERE order_id=? AND voided_at IS NULL", {order_id});
    if (!rows) return fail(db_error_text(rows.message()));
    std::int64_t paid = 0;
    for (const auto& row : *rows) {
        double amount = 0;
        auto read = wire::RowFields(row).number("amount", amount).status();
        if (!read) return std::move(read).failure();
        // Each amount is converted to paise before it is added, and checked_add turns an
        // overflowing sum into a failure.
        auto sum = checked_add(paid, paise_from_rupees(amount));
        if (!sum) return fail(db_error_text("the order's payments are out of range"));
        paid = *sum;
    }
    return paid;
}

Result<OrderTotalAndPaid> load_order_total_and_paid(storage::Connection& connection,
                                                    std::string_view order_id) {
    auto paid = sum_order_payments(connection, order_id);
    if (!paid) return std::move(paid).failure();
    auto total = load_order_total(connection, order_id);
    if (!total) return std::move(total).failure();
    return OrderTotalAndPaid{*total, *paid};
}

// The checks run in this order, so a total of 0 gives paid even when money is recorded (total 0
// with 500 paid is paid). With a total of 1000, 400 paid gives partially_paid and 0 paid gives
// unpaid.
std::string_view payment_status_for(std::int64_t total_minor, std::int64_t paid_minor,
                                    bool force_unpaid) {
    if (force_unpaid) return "unpaid";
    if (total_minor == 0 || paid_minor == total_minor) return "paid";
    if (paid_minor > total_minor) return "overpaid";
    if (paid_minor > 0) return "partially_paid";
    return "unpaid";
}

// Recomputes from the stored rows on the caller's write connection, so payments inserted earlier
// in the same write are counted.
Status refresh_payment_status(storage::Connection& transaction, std::string_view order_id,
                              std::string_view now, bool force_unpaid) {
    auto total = load_order_total(transaction, order_id);
    if (!total) return std::move(total).failure();
    auto paid = sum_order_payments(transaction, order_id);
    if (!paid) return std::move(paid).failure();
    auto updated =
        transaction.execute("UPDATE orders SET payment_status=?,updated_at=? WHERE id=?",
                            {payment_status_for(*total, *paid, force_unpaid), now, order_id});
    if (!updated) return fail(db_error_text(updated.message()));
    return done();
}

}  // namespace tavoline::orders
