/*
 * Applies an administrator's edit to a saved counter order inside one write transaction.
 * edit_counter_order first checks the admin and the reason, and prices the submitted draft on a
 * borrowed writer connection. It refuses the edit unless the priced total equals the total the
 * user reviewed. It then opens the write, checks the admin again, loads the stored order, and
 * either rewrites line prices in place or deletes and reinserts lines and pieces, as
 * same_order_lines decides. After that it updates the order row, refreshes payment status, marks
 * pending print jobs failed, stores new bill and tag jobs as failed with a note, writes an audit
 * record, reads the reply and commits.
 */
#include "intake/bill_edit.h"

#include <optional>

#include "documents/print_document_reader.h"
#include "intake/order_documents.h"
#include "intake/order_lines.h"
#include "orders/customer_identity.h"
#include "orders/draft_pricing.h"
#include "orders/line_summaries.h"
#include "orders/order_bill.h"
#include "orders/order_detail_loader.h"
#include "orders/order_rows.h"
#include "orders/payment_rows.h"
#include "records/shop_settings_queries.h"
#include "records/shop_settings_rows.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "storage/writer_reads.h"
#include "support/money.h"
#include "support/rfc3339_time.h"
#include "support/unicode_text.h"
#include "wire/row_fields.h"
#include "wire/text_pieces.h"

namespace tavoline {
namespace {

constexpr const char* kEditAction = "edit a bill";
constexpr const char* kOrderNotFoundText = "Order not found.";
// Stored as last_error on both the bill job and the tag job that an edit inserts, and those jobs
// go in with state 'failed' rather than 'pending'.
constexpr const char* kEditedJobText = "The bill was edited. Print it again when needed.";

// The orders columns the edit needs: the previous customer and total for the audit, the number and
// receive time for rebuilt pieces, the ready-by time for the new bill, and trashed_at and status
// for the refusal checks.
struct StoredOrder {
    std::string order_number;
    std::string status;
    std::optional<std::string> trashed_at;
    std::string received_at;
    std::string expected_ready_at;
    std::string customer_name;
    std::string customer_phone;
    double total_amount = 0;
};

// NULL in any required text is a read failure, as a damaged row must not be edited blindly.
Result<std::optional<StoredOrder>> read_stored_order(storage::Connection& connection,
                                                     const std::string& order_id) {
    // query_first gives a Result of an optional row: a failed query becomes a database error, and
    // no row becomes an empty optional.
    auto row = connection.query_first(
        "SELECT order_number,status,trashed_at,received_at,expected_ready_at,customer_name,"
        "customer_phone,total_amount FROM orders WHERE id=?",
        {order_id});
    if (!row) return fail(db_error_text(row.message()));
    // No such order: the caller turns this into kOrderNotFoundText.
    if (!*row) return std::optional<StoredOrder>();
    // trashed_at is left out of this check because NULL there is its normal value for an order
    // that is not in the bin. A column missing from the row is not refused here.
    for (const char* column : {"order_number", "status", "received_at", "expected_ready_at",
                               "customer_name", "customer_phone"}) {
        const storage::SqlValue* value = (*row)->find(column);
        if (value && std::holds_alternative<std::monostate>(*value)) {
            return fail(db_error_text(std::string("column ") + column + " is NULL"));
        }
    }
    StoredOrder order;
    auto read = wire::RowFields(**row)
                    .text("order_number", order.order_number)
                    .text("status", order.status)
                    .optional_text("trashed_at", order.trashed_at)
                    .text("received_at", order.received_at)
                    .text("expected_ready_at", order.expected_ready_at)
                    .text("customer_name", order.customer_name)
                    .text("customer_phone", order.customer_phone)
                    .number("total_amount", order.total_amount)
                    .status();
    if (!read) return std::move(read).failure();
    return std::optional<StoredOrder>(std::move(order));
}

// Only prices moved: each saved line takes the fresh price of the line at its position, and
// keeps its id, pieces, tags and checklist marks.
Status update_lines_in_place(storage::Connection& transaction, const std::string& order_id,
                             const orders::Quote& fresh) {
    auto rows = transaction.query(
        "SELECT id FROM order_items WHERE order_id=? ORDER BY created_at,rowid", {order_id});
    if (!rows) return fail(db_error_text(rows.message()));
    // Rows come back in created_at order with rowid breaking ties, which is the order
    // insert_order_lines inserted them in, all with one time text. The caller only takes this path
    // when both lists have one length and match position by position, so row i pairs with quote
    // line i.
    for (std::size_t i = 0; i < rows->size() && i < fresh.lines.size(); ++i) {
        std::string line_id;
        auto read = wire::RowFields((*rows)[i]).text("id", line_id).status();
        if (!read) return read;
        const auto& line = fresh.lines[i];
        // Both forms of each price are written: rupees as a double (minor / 100, so 4550 becomes
        // 45.5) and the minor integers, together with the rate_version the fresh price came from.
        auto updated = run_statement(
            transaction,
            "UPDATE order_items SET rate=?,line_total=?,unit_price_minor=?,line_total_minor=?,"
            "rate_version=? WHERE id=?",
            {static_cast<double>(line.unit_price_minor) / 100.0,
             static_cast<double>(line.line_total_minor) / 100.0, line.unit_price_minor,
             line.line_total_minor, line.rate_version, line_id});
        if (!updated) return updated;
    }
    return done();
}

Status rebuild_lines(storage::Connection& transaction, const std::string& order_id,
                     const StoredOrder& stored, const orders::Quote& fresh) {
    // One matched piece is enough to refuse, because the rebuild below deletes every piece row of
    // the order.
    auto matches = transaction.query_integer("SELECT COUNT(*) FROM piece_matches WHERE order_id=?",
                                             {order_id});
    if (!matches) return fail(db_error_text(matches.message()));
    if (*matches >= 1) {
        return fail(
            "Some items were already packed or handed over, so the items and quantities cannot "
            "change. You can still change prices, the customer and payments.");
    }
    // The old pieces go first, so the rebuilt ones can take the same tag texts position by
    // position without breaking their uniqueness.
    for (const char* sql : {"DELETE FROM order_pieces WHERE order_id=?",
                            "DELETE FROM order_items WHERE order_id=?"}) {
        auto deleted = run_statement(transaction, sql, {order_id});
        if (!deleted) return deleted;
    }
    // The stored bill number and receive time are passed, so rebuilt pieces take short ids with
    // the same prefix, and rebuilt rows are stamped with the order's receive time rather than the
    // edit time.
    auto pieces =
        insert_order_lines(transaction, fresh, order_id, stored.order_number, stored.received_at);
    if (!pieces) return std::move(pieces).failure();
    return done();
}

// The header of the newest first-print bill job, so an edited bill keeps the shop texts it was
// saved with; the current settings only when no such bill can be read.
Result<documents::BillHeader> edited_bill_header(storage::Connection& transaction,
                                                 const std::string& order_id,
                                                 const records::ShopSettings& settings) {
    // A failed read is passed on as a failure.
    auto payload = orders::query_current_bill_payload(transaction, order_id);
    // A failed read is not the same as no bill: rebuilding the header from today's settings
    // would silently change the texts the customer's bill was printed with.
    if (!payload) return std::move(payload).failure();
    if (*payload) {
        auto document = documents::read_print_document_json(**payload);
        // A payload that does not parse, or that parses to something other than a bill document,
        // falls through to the current settings.
        if (document) {
            if (const auto* bill = std::get_if<documents::BillDocument>(&document->document)) {
                return bill->header;
            }
        }
    }
    return records::bill_header_from_settings(settings);
}

}  // namespace

// The two lists are compared only as far as the shorter one goes, and quantities are compared as
// 64-bit integers. For example, saved [shirt/wash/2] against fresh [shirt/wash/2, trouser/iron/1]
// returns true here, and only the caller's size check tells them apart.
bool same_order_lines(const std::vector<orders::OrderLine>& saved,
                      const std::vector<orders::QuoteLine>& fresh) {
    for (std::size_t i = 0; i < saved.size() && i < fresh.size(); ++i) {
        if (saved[i].garment_id != fresh[i].garment_id ||
            saved[i].service_id != fresh[i].service_id ||
            saved[i].quantity != static_cast<std::int64_t>(fresh[i].quantity)) {
            return false;
        }
    }
    return true;
}

Result<orders::OrderDetail> edit_counter_order(const DatabaseState& state, CounterSession& session,
                                               SystemTime now, const std::string& order_id,
                                               const orders::EditOrderInput& input) {
    auto admin = require_admin(state, session, kEditAction);
    if (!admin) return std::move(admin).failure();
    const std::string reason = trim_white_space(input.reason);
    // Counts decoded characters, not UTF-8 bytes. A reason of three two-byte letters counts as 3
    // and passes, and surrounding white space was trimmed before counting.
    const std::size_t reason_chars = wire::collect_text_chars(reason).size();
    if (reason_chars < 3 || reason_chars > 200) {
        return fail("Give a reason of 3 to 200 characters.");
    }
    // The database must be ready before pricing borrows the writer connection.
    if (auto pools = require_database(state); !pools) return std::move(pools).failure();
    orders::Quote fresh;
    {
        // The lease lives only in this block, so it has gone out of scope before
        // begin_counter_write opens the write.
        auto lease = borrow_writer(state);
        if (!lease) return std::move(lease).failure();
        auto priced = orders::price_order_draft(lease->get(), input.order, now);
        if (!priced) return std::move(priced).failure();
        fresh = std::move(*priced);
    }
    // The draft is priced again from current rates. If the user reviewed 50000 minor units and the
    // price is now 49500, the edit is refused and nothing is written.
    if (fresh.total_minor != input.reviewed_total_minor) {
        return fail(
            "The total changed (rates or discounts). Review the refreshed total before saving.");
    }
    // The phone is normalised before the write begins, so a bad number fails without opening a
    // transaction.
    auto phone = orders::normalize_mobile_number(input.order.customer.phone);
    if (!phone) return std::move(phone).failure();
    const std::string customer_name = trim_white_space(input.order.customer.name);

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    storage::Connection& connection = transaction->connection();
    // Asked again inside the write: the counter may have been locked or another account signed
    // in while the draft was priced, and the edit belongs to whoever holds the session now.
    admin = require_active_admin(*transaction, session, kEditAction);
    if (!admin) return std::move(admin).failure();
    auto stored = read_stored_order(connection, order_id);
    if (!stored) return std::move(stored).failure();
    if (!*stored) return fail(kOrderNotFoundText);
    if ((*stored)->trashed_at) return fail("This order is in the bin. Restore it before editing.");
    if ((*stored)->status == "cancelled") return fail("A cancelled order cannot be edited.");
    const StoredOrder& order = **stored;

    auto previous_manual = orders::load_last_manual_discount(connection, order_id);
    if (!previous_manual) return std::move(previous_manual).failure();
    auto saved_lines = orders::query_order_lines(connection, order_id);
    if (!saved_lines) return std::move(saved_lines).failure();
    // The size comparison is needed because same_order_lines ignores any extra lines at the end of
    // the longer list.
    const bool lines_changed =
        saved_lines->size() != fresh.lines.size() || !same_order_lines(*saved_lines, fresh.lines);
    const std::string time_text = rfc3339_utc_millis(now);

    // The in-place path keeps line ids, pieces and tags. The rebuild path is refused when any
    // piece was already matched.
    auto lines = lines_changed ? rebuild_lines(connection, order_id, order, fresh)
                               : update_lines_in_place(connection, order_id, fresh);
    if (!lines) return std::move(lines).failure();
    auto customer_id = resolve_order_customer(connection, input.order.customer, *phone, time_text);
    if (!customer_id) return std::move(customer_id).failure();
    // A manual discount of at least one minor unit is stored as 'fixed', with the rupee amount as
    // its value. Otherwise it is stored as 'percentage', with discount_percent_bp / 100, so 1250
    // basis points becomes 12.5.
    const bool fixed = fresh.manual_discount_minor >= 1;
    auto updated = run_statement(
        connection,
        "UPDATE orders SET customer_id=?,customer_name=?,customer_phone=?,subtotal=?,"
        "discount_type=?,discount_value=?,discount_amount=?,total_amount=?,updated_at=?,"
        "version=version+1 WHERE id=?",
        {*customer_id, customer_name, *phone, static_cast<double>(fresh.subtotal_minor) / 100.0,
         fixed ? "fixed" : "percentage",
         fixed ? static_cast<double>(fresh.discount_minor) / 100.0
               : static_cast<double>(fresh.discount_percent_bp) / 100.0,
         static_cast<double>(fresh.discount_minor) / 100.0,
         static_cast<double>(fresh.total_minor) / 100.0, time_text, order_id});
    if (!updated) return std::move(updated).failure();
    // Money taken beyond a lowered total stays recorded: the order becomes "overpaid".
    if (auto status = orders::refresh_payment_status(connection, order_id, time_text, false);
        !status) {
        return std::move(status).failure();
    }
    // Jobs still pending carry the old bill, so they are marked failed with this note instead of
    // printing it.
    auto failed_jobs = run_statement(
        connection,
        "UPDATE print_jobs SET state='failed',last_error='The bill was edited before this "
        "printed.',updated_at=? WHERE order_id=? AND state='pending'",
        {time_text, order_id});
    if (!failed_jobs) return std::move(failed_jobs).failure();

    auto settings = records::load_shop_settings_record(connection);
    if (!settings) return std::move(settings).failure();
    auto header = edited_bill_header(connection, order_id, *settings);
    if (!header) return std::move(header).failure();
    // The bill shows the original receive time, so an unreadable stored time aborts the whole
    // edit.
    auto received = parse_rfc3339(order.received_at);
    if (!received) return std::move(received).failure();
    // The bill is built with everything paid so far, where a new order's bill shows its advance.
    auto paid = orders::sum_order_payments(connection, order_id);
    if (!paid) return std::move(paid).failure();
    // A copy is made, so the audit below still reads fresh unchanged.
    orders::Quote bill_quote = fresh;
    bill_quote.promised_at = order.expected_ready_at;  // the bill keeps its ready-by time
    auto bill = orders::build_bill_document(*header, order.order_number, *received, bill_quote,
                                            customer_name, *phone, *paid);
    if (!bill) return std::move(bill).failure();
    // Pieces are read after the lines were updated or rebuilt, so the tags match the rows that are
    // now stored.
    auto pieces = orders::query_order_pieces(connection, order_id);
    if (!pieces) return std::move(pieces).failure();
    const std::optional<std::string> job_error = std::string(kEditedJobText);
    auto bill_job =
        insert_print_job(connection, order_id, {std::move(*bill)}, "failed", time_text, job_error);
    if (!bill_job) return std::move(bill_job).failure();
    auto tags = tag_pieces_of_edited_order(*pieces);
    if (!tags.empty()) {
        auto tag_job =
            insert_print_job(connection, order_id,
                             {build_tag_document(*settings, order.order_number, customer_name,
                                                 *phone, std::move(tags))},
                             "failed", time_text, job_error);
        if (!tag_job) return std::move(tag_job).failure();
    }

    // The previous total is converted from the stored rupee double to minor units, so the two
    // totals in the audit are in the same unit.
    wire::Json details = {
        {"linesChanged", lines_changed},
        {"manualDiscountMinor", fresh.manual_discount_minor},
        {"newCustomer", {{"name", customer_name}, {"phone", *phone}}},
        {"newLines", wire::Json(orders::line_summaries(fresh.lines))},
        {"newTotalMinor", fresh.total_minor},
        {"previousCustomer", {{"name", order.customer_name}, {"phone", order.customer_phone}}},
        {"previousLines", wire::Json(orders::line_summaries(*saved_lines))},
        {"previousManualDiscountMinor", *previous_manual},
        {"previousTotalMinor", paise_from_rupees(order.total_amount)},
        {"reason", reason}};
    // The audit is written under the account from the check made inside the write, not the first
    // check.
    auto audited = write_counter_audit(*transaction, admin->account_id, "order_edited", "order",
                                       order_id, details, time_text);
    if (!audited) return std::move(audited).failure();

    // The reply is read inside the write, before the commit: a committed edit is then never
    // reported as failed, so a retry cannot apply it a second time.
    auto detail = orders::read_order_detail(connection, order_id);
    if (!detail) return std::move(detail).failure();
    if (!*detail) return fail(kOrderNotFoundText);
    if (auto committed = commit_write(*transaction); !committed) {
        return std::move(committed).failure();
    }
    return std::move(**detail);
}

// Passes clock_now() as now, so every timestamp written by one edit comes from this single value.
Result<orders::OrderDetail> counter_edit_order(const DatabaseState& state, CounterSession& session,
                                               std::string order_id, orders::EditOrderInput input) {
    return edit_counter_order(state, session, clock_now(), order_id, input);
}

}  // namespace tavoline
