/*
 * Decodes the saved rows of one order by column name and runs the fixed per-order statements that
 * produce them. Each list query goes through query_rows, which binds the order id as the only
 * parameter, turns a statement error into the database error text and hands the rows to
 * collect_rows with the matching decoder. The SQL does the shaping that the decoders expect: NULL
 * references become empty text, line amounts become rounded integer minor units and checklist
 * marks become 0 or 1. The decoders therefore only read and name the fields.
 */
#include "orders/order_rows.h"

#include "storage/database_error.h"
#include "support/money.h"
#include "wire/row_fields.h"
#include "wire/row_lists.h"

namespace tavoline::orders {

// Payment amounts come back in rupees and are converted here with paise_from_rupees, unlike line
// amounts, which the statement has already converted.
Result<OrderPayment> decode_order_payment_row(const storage::Row& row) {
    OrderPayment payment;
    double amount = 0;
    std::optional<std::string> voided_at;
    auto read = wire::RowFields(row)
                    .text("id", payment.id)
                    .text("recorded_at", payment.at)
                    .text("method", payment.method)
                    .number("amount", amount)
                    .optional_text("reference_number", payment.reference)
                    .text("kind", payment.kind)
                    .optional_text("voided_at", voided_at)
                    .status();
    if (!read) return std::move(read).failure();
    payment.amount_minor = paise_from_rupees(amount);
    // Only presence matters: any voided_at text, whatever its value, marks the payment voided.
    payment.voided = voided_at.has_value();
    return payment;
}

// The line statement supplies every integer in its final form, so nothing is computed after the
// read.
Result<OrderLine> decode_order_line_row(const storage::Row& row) {
    OrderLine line;
    auto read = wire::RowFields(row)
                    .text("id", line.item_id)
                    .text("garment_id", line.garment_id)
                    .text("service_id", line.service_id)
                    .text("item_name", line.garment)
                    .text("service_name", line.service)
                    .integer("quantity", line.quantity)
                    .integer("unit_minor", line.unit_price_minor)
                    .integer("total_minor", line.line_total_minor)
                    .integer("piece_count", line.piece_count)
                    .integer("handed_over", line.handed_over_count)
                    .status();
    if (!read) return std::move(read).failure();
    return line;
}

Result<OrderPiece> decode_order_piece_row(const storage::Row& row) {
    OrderPiece piece;
    auto read = wire::RowFields(row)
                    .flag("packing_matched", piece.packing_matched)
                    .flag("collection_matched", piece.collection_matched)
                    .flag("tagged", piece.tagged)
                    .text("id", piece.id)
                    .text("short_id", piece.short_id)
                    .text("garment_id", piece.garment_id)
                    .text("garment_snapshot", piece.garment)
                    .text("service_snapshot", piece.service)
                    .unsigned32("position", piece.position)
                    .unsigned32("total", piece.total)
                    .status();
    if (!read) return std::move(read).failure();
    // A piece counts as matched once either the packing check or the collection check has marked
    // it.
    piece.matched = piece.packing_matched || piece.collection_matched;
    return piece;
}

Result<PrintJobRecord> decode_print_job_row(const storage::Row& row) {
    PrintJobRecord job;
    auto read = wire::RowFields(row)
                    .text("id", job.id)
                    .text("kind", job.kind)
                    .text("state", job.state)
                    .optional_text("printer_id", job.printer_id)
                    .optional_text("os_job_id", job.os_job_id)
                    .optional_text("last_error", job.last_error)
                    .text("order_id", job.order_id)
                    .text("order_number", job.order_number)
                    .status();
    if (!read) return std::move(read).failure();
    return job;
}

namespace {

// The return type is whatever collect_rows gives for this decoder, so each query returns its own
// Result of a vector without naming that type.
template <class Decoder>
auto query_rows(storage::Connection& connection, std::string_view sql, std::string_view order_id,
                Decoder decode)
    -> decltype(wire::collect_rows(std::vector<storage::Row>{}, decode)) {
    auto rows = connection.query(sql, {order_id});
    if (!rows) return fail(db_error_text(rows.message()));
    return wire::collect_rows(*rows, decode);
}

}  // namespace

Result<std::vector<OrderPayment>> query_order_payments(storage::Connection& connection,
                                                       std::string_view order_id) {
    return query_rows(connection,
                      "SELECT id,recorded_at,method,amount,reference_number,kind,voided_at FROM "
                      "payments WHERE order_id=? ORDER BY recorded_at,id",
                      order_id, decode_order_payment_row);
}

Result<std::vector<OrderLine>> query_order_lines(storage::Connection& connection,
                                                 std::string_view order_id) {
    // COALESCE turns a cleared garment or service reference into empty text. Money is multiplied
    // by 100 and rounded in SQL, so a rate of 45.5 gives a unit_minor of 4550. handed_over counts
    // the line's pieces joined to collection-stage matches. rowid orders lines that share a
    // created_at.
    return query_rows(
        connection,
        "SELECT i.id,COALESCE(i.garment_id,'') AS garment_id,COALESCE(i.service_method_id,'') AS "
        "service_id,i.item_name,i.service_name,CAST(ROUND(i.quantity) AS INTEGER) AS quantity,"
        "CAST(ROUND(i.rate*100) AS INTEGER) AS unit_minor,CAST(ROUND(i.line_total*100) AS "
        "INTEGER) AS total_minor,(SELECT COUNT(*) FROM order_pieces op WHERE "
        "op.order_item_id=i.id) AS piece_count,(SELECT COUNT(*) FROM order_pieces op JOIN "
        "piece_matches m ON m.piece_id=op.id AND m.stage='collection' WHERE "
        "op.order_item_id=i.id) AS handed_over FROM order_items i WHERE i.order_id=? ORDER BY "
        "i.created_at,i.rowid",
        order_id, decode_order_line_row);
}

// The EXISTS tests yield 0 or 1, which the flag readers take as packing_matched and
// collection_matched.
Result<std::vector<OrderPiece>> query_order_pieces(storage::Connection& connection,
                                                   std::string_view order_id) {
    // A piece whose garment reference was cleared reads with an empty garment id, as a line
    // does, rather than making the whole order unreadable.
    return query_rows(
        connection,
        "SELECT p.id,p.short_id,COALESCE(p.garment_id,'') AS garment_id,p.garment_snapshot,"
        "p.service_snapshot,p.position,p.total,p.tagged,EXISTS(SELECT 1 FROM piece_matches m "
        "WHERE m.piece_id=p.id AND m.stage='packing') AS packing_matched,EXISTS(SELECT 1 FROM "
        "piece_matches m WHERE m.piece_id=p.id AND m.stage='collection') AS collection_matched "
        "FROM order_pieces p WHERE p.order_id=? ORDER BY p.position",
        order_id, decode_order_piece_row);
}

Result<std::optional<std::string>> query_current_bill_payload(storage::Connection& connection,
                                                              std::string_view order_id) {
    auto row = connection.query_first(
        "SELECT payload_json FROM print_jobs WHERE order_id=? AND kind='bill' AND source_job_id "
        "IS NULL ORDER BY created_at DESC,rowid DESC LIMIT 1",
        {std::string(order_id)});
    if (!row) return fail(db_error_text(row.message()));
    // An order with no bill job gives none, and so does a job whose payload_json is NULL, so the
    // caller cannot tell the two cases apart.
    if (!*row) return std::optional<std::string>{};
    std::optional<std::string> payload;
    auto read = wire::RowFields(**row).optional_text("payload_json", payload).status();
    if (!read) return std::move(read).failure();
    return payload;
}

Result<std::vector<PrintJobRecord>> query_order_print_jobs(storage::Connection& connection,
                                                           std::string_view order_id) {
    // The inner join with orders supplies order_number, so a job is listed only while its order
    // row exists.
    return query_rows(connection,
                      "SELECT j.id,j.kind,j.state,j.printer_id,j.os_job_id,j.last_error,"
                      "j.order_id,o.order_number FROM print_jobs j JOIN orders o ON "
                      "o.id=j.order_id WHERE j.order_id=? ORDER BY j.created_at",
                      order_id, decode_print_job_row);
}

Result<std::int64_t> load_last_manual_discount(storage::Connection& connection,
                                               std::string_view order_id) {
    // Only the newest order_manual_discount or order_edited row counts, with rowid breaking ties
    // at the same created_at, so a later edit replaces an earlier discount.
    auto row = connection.query_first(
        "SELECT details_json FROM counter_audit WHERE entity_type='order' AND entity_id=? AND "
        "action IN ('order_manual_discount','order_edited') ORDER BY created_at DESC,rowid DESC "
        "LIMIT 1",
        {order_id});
    if (!row) return fail(db_error_text(row.message()));
    // An order with no such audit row has no manual discount, so 0 here is a result, not a
    // failure.
    if (!*row) return std::int64_t{0};
    std::optional<std::string> details;
    auto read = wire::RowFields(**row).optional_text("details_json", details).status();
    if (!read) return std::move(read).failure();
    // A NULL details_json is passed on as nullopt, and manual_discount_from_audit_details decides
    // the value from there.
    return manual_discount_from_audit_details(details ? std::optional<std::string_view>(*details)
                                                      : std::nullopt);
}

}  // namespace tavoline::orders
