/*
 * Reads one saved order into an OrderDetail. The order row comes first, then its collection time,
 * payments, manual discount, derived amounts, lines, pieces and print jobs, each from its own
 * query on one connection. read_order_detail runs on whatever connection the caller supplies.
 * load_order_detail first opens a reader read so that all of these statements see the same state.
 * Money columns arrive as rupee numbers and are turned into paise before any amount is derived.
 * Any failing query ends the read with that failure and discards the partly filled detail.
 */
#include "orders/order_detail_loader.h"

#include "orders/order_rows.h"
#include "storage/database_error.h"
#include "storage/writer_reads.h"
#include "support/money.h"
#include "wire/row_fields.h"

namespace tavoline::orders {

Result<std::optional<orders::OrderDetail>> read_order_detail(storage::Connection& connection,
                                                             std::string_view order_id) {
    // A query error becomes database error text, while an id with no row yields an empty optional
    // rather than a failure.
    auto row = connection.query_first(
        "SELECT id,order_number,customer_name,customer_phone,received_at,expected_ready_at,"
        "total_amount,subtotal,discount_amount,status,payment_status FROM orders WHERE id=?",
        {order_id});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return std::optional<orders::OrderDetail>();

    orders::OrderDetail detail;
    // Amount columns are read as rupee numbers here and converted only after the whole row has
    // been read without error.
    double total = 0;
    double subtotal = 0;
    double discount = 0;
    auto read = wire::RowFields(**row)
                    .text("id", detail.order_id)
                    .text("order_number", detail.order_number)
                    .text("customer_name", detail.customer_name)
                    .text("customer_phone", detail.customer_phone)
                    .text("received_at", detail.received_at)
                    .text("expected_ready_at", detail.promised_at)
                    .number("total_amount", total)
                    .number("subtotal", subtotal)
                    .number("discount_amount", discount)
                    .text("status", detail.status)
                    .text("payment_status", detail.payment_status)
                    .status();
    if (!read) return std::move(read).failure();
    // A stored order without a promised time predates the counter tables and cannot be shown.
    if (const auto* promised = (*row)->find("expected_ready_at");
        promised && std::holds_alternative<std::monostate>(*promised)) {
        return fail(db_error_text("column expected_ready_at is NULL"));
    }
    const std::string& id = detail.order_id;

    // The earliest collection request by created_at supplies collected_at; when the order has
    // none, collected_at stays empty.
    auto collected = connection.query_first(
        "SELECT created_at FROM counter_collection_requests WHERE order_id=? ORDER BY created_at "
        "LIMIT 1",
        {id});
    if (!collected) return fail(db_error_text(collected.message()));
    if (*collected) {
        auto read_collected =
            wire::RowFields(**collected).optional_text("created_at", detail.collected_at).status();
        if (!read_collected) return std::move(read_collected).failure();
    }

    auto payments = orders::query_order_payments(connection, id);
    if (!payments) return std::move(payments).failure();
    detail.payments = std::move(*payments);
    // Each amount is converted to paise here, so a stored total of 120.5 rupees becomes 12050.
    detail.total_minor = paise_from_rupees(total);
    detail.subtotal_minor = paise_from_rupees(subtotal);
    detail.discount_minor = paise_from_rupees(discount);

    auto manual = orders::load_last_manual_discount(connection, id);
    if (!manual) return std::move(manual).failure();
    detail.manual_discount_minor = *manual;

    // Derived only after the total is in paise and the payments are loaded, since order_amounts
    // needs both; the status read above decides the refund due.
    auto amounts = orders::order_amounts(detail.total_minor, detail.status, detail.payments);
    if (!amounts) return std::move(amounts).failure();
    detail.paid_minor = amounts->paid_minor;
    detail.balance_minor = amounts->balance_minor;
    detail.refund_due_minor = amounts->refund_due_minor;

    // Lines, pieces and print jobs come last and, like every earlier step, a failure here returns
    // without the detail.
    auto lines = orders::query_order_lines(connection, id);
    if (!lines) return std::move(lines).failure();
    detail.lines = std::move(*lines);
    auto pieces = orders::query_order_pieces(connection, id);
    if (!pieces) return std::move(pieces).failure();
    detail.pieces = std::move(*pieces);
    auto jobs = orders::query_order_print_jobs(connection, id);
    if (!jobs) return std::move(jobs).failure();
    detail.print_jobs = std::move(*jobs);
    return std::optional<orders::OrderDetail>(std::move(detail));
}

Result<std::optional<orders::OrderDetail>> load_order_detail(const DatabaseState& state,
                                                             std::string_view order_id) {
    // read lives until this function returns, so the read it opened spans every query
    // read_order_detail makes.
    auto read = begin_reader_read(state);
    if (!read) return std::move(read).failure();
    return read_order_detail(read->connection(), order_id);
}

}  // namespace tavoline::orders
