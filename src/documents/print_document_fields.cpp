/*
 * Declares how each bill and tag record maps to JSON as static tables. For every field they give
 * the name, whether it is required, the reader that parses it, and the default used when it is
 * absent. Nested records and lists are read by lambdas that call record_from or list_from with the
 * inner table. A bill therefore reads its header and items, and a tag document its pieces, under
 * the same rules as top-level records. Each table is built on its first call and reused
 * afterwards. Length and consistency limits are not applied here; they are left to validation.
 */
#include "documents/print_document_fields.h"

#include "documents/tag_length.h"

namespace tavoline::documents {
namespace {

// Documents written before the tag length was a setting were cut for 4-inch labels.
constexpr std::uint16_t kDefaultTagTenths = 1016;

}  // namespace

// Every header field may be absent: texts read as empty, switches as on.
const wire::TextRecord<BillHeader>& bill_header_fields() {
    using R = BillHeader;
    // No length limits apply here: an over-long shop name reads fine and is rejected later by
    // validate_bill.
    static const wire::TextRecord<R> description{
        "BillHeader",
        {
            wire::defaulted_field("shopName", &R::shop_name, wire::scalar(wire::read_text),
                                  std::string()),
            wire::defaulted_field("address", &R::address, wire::scalar(wire::read_text),
                                  std::string()),
            wire::defaulted_field("phone", &R::phone, wire::scalar(wire::read_text), std::string()),
            wire::defaulted_field("message", &R::message, wire::scalar(wire::read_text),
                                  std::string()),
            wire::defaulted_field("footer", &R::footer, wire::scalar(wire::read_text),
                                  std::string()),
            wire::defaulted_field("showShopName", &R::show_shop_name, wire::scalar(wire::read_bool),
                                  true),
            wire::defaulted_field("showShopAddress", &R::show_shop_address,
                                  wire::scalar(wire::read_bool), true),
            wire::defaulted_field("showShopPhone", &R::show_shop_phone,
                                  wire::scalar(wire::read_bool), true),
            wire::defaulted_field("showCustomerPhone", &R::show_customer_phone,
                                  wire::scalar(wire::read_bool), true),
            wire::defaulted_field("showReceivedAt", &R::show_received_at,
                                  wire::scalar(wire::read_bool), true),
            wire::defaulted_field("showReadyBy", &R::show_ready_by, wire::scalar(wire::read_bool),
                                  true),
        }};
    return description;
}

const wire::TextRecord<BillItem>& bill_item_fields() {
    using R = BillItem;
    // All five item fields are required. Quantity is read as unsigned 32-bit and both amounts as
    // signed 64-bit, so a negative price parses and is rejected only by validation.
    static const wire::TextRecord<R> description{
        "BillItem",
        {
            wire::required_field("garment", &R::garment, wire::scalar(wire::read_text)),
            wire::required_field("service", &R::service, wire::scalar(wire::read_text)),
            wire::required_field("quantity", &R::quantity, wire::scalar(wire::read_u32)),
            wire::required_field("unitPriceMinor", &R::unit_price_minor,
                                 wire::scalar(wire::read_i64)),
            wire::required_field("lineTotalMinor", &R::line_total_minor,
                                 wire::scalar(wire::read_i64)),
        }};
    return description;
}

const wire::TextRecord<BillDocument>& bill_document_fields() {
    using R = BillDocument;
    // The header and item readers reuse the header and item tables, so nested records obey the
    // same required and defaulted rules.
    auto header = [](wire::JsonCursor& c) { return wire::record_from(c, bill_header_fields()); };
    auto items = [](wire::JsonCursor& c) {
        return wire::list_from(
            c, [](wire::JsonCursor& item) { return wire::record_from(item, bill_item_fields()); });
    };
    // Only the header, discountPercentBp and discountMinor may be absent. The discounts default to
    // 0 and the header to a default-constructed BillHeader. customerPhone is required, though it
    // may hold empty text.
    static const wire::TextRecord<R> description{
        "BillDocument",
        {
            wire::defaulted_field("header", &R::header, header, BillHeader{}),
            wire::required_field("orderNumber", &R::order_number, wire::scalar(wire::read_text)),
            wire::required_field("createdAtIst", &R::created_at_ist, wire::scalar(wire::read_text)),
            wire::required_field("promisedAtIst", &R::promised_at_ist,
                                 wire::scalar(wire::read_text)),
            wire::required_field("customerName", &R::customer_name, wire::scalar(wire::read_text)),
            wire::required_field("customerPhone", &R::customer_phone,
                                 wire::scalar(wire::read_text)),
            wire::required_field("items", &R::items, items),
            wire::required_field("subtotalMinor", &R::subtotal_minor, wire::scalar(wire::read_i64)),
            wire::defaulted_field("discountPercentBp", &R::discount_percent_bp,
                                  wire::scalar(wire::read_i64), std::int64_t{0}),
            wire::defaulted_field("discountMinor", &R::discount_minor, wire::scalar(wire::read_i64),
                                  std::int64_t{0}),
            wire::required_field("paidMinor", &R::paid_minor, wire::scalar(wire::read_i64)),
            wire::required_field("balanceMinor", &R::balance_minor, wire::scalar(wire::read_i64)),
            wire::required_field("physicalPieceCount", &R::physical_piece_count,
                                 wire::scalar(wire::read_u32)),
        }};
    return description;
}

const wire::TextRecord<TagPiece>& tag_piece_fields() {
    using R = TagPiece;
    // Position and total are taken as given; their range, shared total and uniqueness are checked
    // by validate_tags.
    static const wire::TextRecord<R> description{
        "TagPiece",
        {
            wire::required_field("pieceId", &R::piece_id, wire::scalar(wire::read_text)),
            wire::required_field("garment", &R::garment, wire::scalar(wire::read_text)),
            wire::required_field("service", &R::service, wire::scalar(wire::read_text)),
            wire::required_field("position", &R::position, wire::scalar(wire::read_u32)),
            wire::required_field("total", &R::total, wire::scalar(wire::read_u32)),
        }};
    return description;
}

const wire::TextRecord<TagDocument>& tag_document_fields() {
    using R = TagDocument;
    // Pieces are read as a list of records through the piece table, in the same way as bill items.
    auto pieces = [](wire::JsonCursor& c) {
        return wire::list_from(c, [](wire::JsonCursor& piece) {
            return wire::record_from(piece, tag_piece_fields());
        });
    };
    // Only the order number and pieces are required. showShopName defaults to false here, the
    // opposite of the bill header's switches.
    static const wire::TextRecord<R> description{
        "TagDocument",
        {
            wire::required_field("orderNumber", &R::order_number, wire::scalar(wire::read_text)),
            wire::defaulted_field("customerName", &R::customer_name, wire::scalar(wire::read_text),
                                  std::string()),
            wire::defaulted_field("customerPhone", &R::customer_phone,
                                  wire::scalar(wire::read_text), std::string()),
            wire::required_field("pieces", &R::pieces, pieces),
            wire::defaulted_field("shopName", &R::shop_name, wire::scalar(wire::read_text),
                                  std::string()),
            wire::defaulted_field("showShopName", &R::show_shop_name, wire::scalar(wire::read_bool),
                                  false),
            wire::defaulted_field("tagLine", &R::tag_line, wire::scalar(wire::read_text),
                                  std::string()),
            wire::defaulted_field("tagLengthMm", &R::tag_length_tenths,
                                  wire::scalar(read_tag_length_mm), kDefaultTagTenths,
                                  write_tag_length_mm),
        }};
    return description;
}

}  // namespace tavoline::documents
