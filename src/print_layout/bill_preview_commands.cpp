/*
 * Builds on-screen bill previews inside a read on the counter session's database that is always
 * rolled back. The order preview parses the stored bill and rewrites its payments with the order's
 * current amounts. The draft preview prices the unsaved input and builds a new bill from it. Both
 * finish in preview_of, which turns a layout error into a plain failure message.
 */
#include "print_layout/bill_preview_commands.h"

#include "documents/print_document_reader.h"
#include "orders/customer_identity.h"
#include "orders/draft_pricing.h"
#include "orders/order_bill.h"
#include "orders/order_rows.h"
#include "print_layout/bill_preview.h"
#include "records/shop_settings_queries.h"
#include "records/shop_settings_rows.h"
#include "session/command_read.h"
#include "storage/database_error.h"
#include "support/clock.h"
#include "support/unicode_text.h"

namespace tavoline {
namespace {

// The bill number a draft preview shows in place of a real one.
constexpr const char* kDraftBillNumber = "NOT SAVED YET";

Result<documents::PrintLayout> preview_of(const documents::BillDocument& bill) {
    auto layout = build_bill_preview(bill);
    if (!layout) return fail(documents::print_error_message(layout.error()));
    return std::move(*layout);
}

}  // namespace

Result<documents::PrintLayout> counter_preview_order_bill(const DatabaseState& state,
                                                          CounterSession& session,
                                                          std::string order_id) {
    // The stored bill and the order's amounts in one read: a bill edit committing between the two
    // would make the stored total disagree with the order's and the preview be refused.
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    auto& connection = read->connection();
    auto payload = orders::query_current_bill_payload(connection, order_id);
    if (!payload) return std::move(payload).failure();
    // The outer result fails on a database error; an empty inner value means the order has no
    // saved bill.
    if (!*payload) return fail("Saved print document not found.");
    auto document = documents::read_print_document_json(**payload);
    if (!document) return fail("Saved print document is invalid: " + document.message());
    auto* bill = std::get_if<documents::BillDocument>(&document->document);
    if (!bill) return fail("Saved bill document has the wrong format.");
    // Rewrites the parsed bill in place, through the pointer into the parsed document, with the
    // order's present paid amount and balance.
    if (auto paid = orders::set_current_payments(connection, order_id, *bill); !paid) {
        return std::move(paid).failure();
    }
    // Rolling back keeps no change from this read; a failed rollback fails the whole preview.
    if (auto ended = read->transaction.rollback(); !ended) {
        return fail(db_error_text(ended.message()));
    }
    return preview_of(*bill);
}

Result<documents::PrintLayout> counter_preview_draft_bill(const DatabaseState& state,
                                                          CounterSession& session,
                                                          orders::OrderInput input) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    // One time for the quote's promised time and the bill's received time.
    const SystemTime now = clock_now();
    auto quote = orders::price_order_draft(read->connection(), input, now);
    if (!quote) return std::move(quote).failure();
    // A phone number that cannot be normalised fails the preview.
    auto phone = orders::normalize_mobile_number(input.customer.phone);
    if (!phone) return std::move(phone).failure();
    auto settings = records::load_shop_settings_record(read->connection());
    if (!settings) return std::move(settings).failure();
    if (auto ended = read->transaction.rollback(); !ended) {
        return fail(db_error_text(ended.message()));
    }
    // The name is trimmed and the paid amount is 0. The header comes from the shop settings read
    // in the same transaction as the price.
    auto bill =
        orders::build_bill_document(records::bill_header_from_settings(*settings), kDraftBillNumber,
                                    now, *quote, trim_white_space(input.customer.name), *phone, 0);
    if (!bill) return std::move(bill).failure();
    return preview_of(*bill);
}

}  // namespace tavoline
