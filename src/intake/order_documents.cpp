/*
 * Builds the printable bill and tag documents of an order and stores them as print_jobs rows in
 * the caller's transaction. When a new order is saved, queue_new_order_documents builds a bill
 * whose header comes from the current settings and queues it as pending. It queues a pending tag
 * job only when the order has tagged pieces. The edit path calls tag_pieces_of_edited_order,
 * build_tag_document and insert_print_job directly with a 'failed' state. Each tag carries its
 * piece's position and a total of tagged pieces, not every piece.
 */
#include "intake/order_documents.h"

#include "orders/order_bill.h"
#include "records/shop_settings_queries.h"
#include "records/shop_settings_rows.h"
#include "session/handler_helpers.h"
#include "support/shop_time.h"
#include "support/unicode_text.h"
#include "support/utf8.h"
#include "support/uuid.h"
#include "wire/text_pieces.h"

namespace tavoline {
namespace {

constexpr std::size_t kTagTextChars = 60;

// The total passed in is used rather than piece.total, which insert_order_lines sets to the count
// of all pieces, untagged ones included.
documents::TagPiece tag_piece_of(const orders::OrderPiece& piece, std::uint32_t total) {
    return {piece.short_id, piece.garment, piece.service, piece.position, total};
}

}  // namespace

// Cutting to 60 characters can leave a space at the new end, so the text is trimmed again. For
// example, a name whose 60th character is a space loses that space.
std::string clip_tag_text(std::string_view text) {
    std::string trimmed = trim_white_space(text);
    return trim_white_space(utf8_prefix(trimmed, kTagTextChars));
}

documents::TagDocument build_tag_document(const records::ShopSettings& settings,
                                          std::string_view order_number,
                                          std::string_view customer_name,
                                          std::string_view customer_phone,
                                          std::vector<documents::TagPiece> tags) {
    documents::TagDocument document;
    document.order_number = std::string(order_number);
    document.customer_name = clip_tag_text(customer_name);
    document.customer_phone = std::string(customer_phone);
    document.pieces = std::move(tags);
    document.shop_name = settings.shop_name;
    document.show_shop_name = settings.print_shop_name_on_tags;
    document.tag_line = settings.tag_line;
    document.tag_length_tenths = settings.tag_length_tenths;
    return document;
}

// Because tagged pieces take the first positions, the tags read 1 of n through n of n.
std::vector<documents::TagPiece> tag_pieces_of_new_order(
    const std::vector<orders::OrderPiece>& pieces, std::uint32_t tagged_count) {
    std::vector<documents::TagPiece> tags;
    for (const auto& piece : pieces) {
        if (piece.tagged) tags.push_back(tag_piece_of(piece, tagged_count));
    }
    return tags;
}

std::vector<documents::TagPiece> tag_pieces_of_edited_order(
    const std::vector<orders::OrderPiece>& pieces) {
    // An edited order has no count reported by piece creation, so the tagged pieces are counted
    // here.
    std::uint32_t tagged = 0;
    for (const auto& piece : pieces) {
        if (piece.tagged) ++tagged;
    }
    return tag_pieces_of_new_order(pieces, tagged);
}

Status insert_print_job(storage::Connection& transaction, std::string_view order_id,
                        const documents::PrintDocument& document, std::string_view state,
                        std::string_view time_text, const std::optional<std::string>& last_error) {
    // The kind comes from the document variant: anything other than a bill is recorded as "tags".
    const char* kind =
        std::holds_alternative<documents::BillDocument>(document.document) ? "bill" : "tags";
    return run_statement(
        transaction,
        "INSERT INTO print_jobs(id,order_id,kind,state,payload_json,created_at,"
        "updated_at,last_error) VALUES(?,?,?,?,?,?,?,?)",
        {new_uuid_text(), order_id, kind, state, documents::print_document_text(document),
         time_text, time_text, last_error});
}

Status queue_new_order_documents(storage::Connection& transaction, const NewOrderPrint& order) {
    auto settings = records::load_shop_settings_record(transaction);
    if (!settings) return std::move(settings).failure();
    auto bill = orders::build_bill_document(records::bill_header_from_settings(*settings),
                                            order.bill_number, order.saved_at, order.quote,
                                            order.customer_name, order.phone, order.advance_minor);
    if (!bill) return std::move(bill).failure();
    auto queued = insert_print_job(transaction, order.order_id, {std::move(*bill)}, "pending",
                                   order.time_text, std::nullopt);
    if (!queued) return queued;
    // No tagged pieces means no tag job, and only the bill is queued.
    if (order.pieces.tagged_count == 0) return done();
    auto tags =
        build_tag_document(*settings, order.bill_number, order.customer_name, order.phone,
                           tag_pieces_of_new_order(order.pieces.pieces, order.pieces.tagged_count));
    return insert_print_job(transaction, order.order_id, {std::move(tags)}, "pending",
                            order.time_text, std::nullopt);
}

}  // namespace tavoline
