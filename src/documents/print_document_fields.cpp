#include "documents/print_document_fields.h"

#include "documents/tag_length.h"

namespace tavoline::records {
namespace {

// Documents written before the tag length was a setting were cut for 4-inch labels.
constexpr std::uint16_t kDefaultTagTenths = 1016;

}  // namespace

// Every header field may be absent: texts read as empty, switches as on.
const TextRecord<BillHeader>& bill_header_fields() {
    using R = BillHeader;
    static const TextRecord<R> description{
        "BillHeader",
        {
            defaulted_field("shopName", &R::shop_name, scalar(read_text), std::string()),
            defaulted_field("address", &R::address, scalar(read_text), std::string()),
            defaulted_field("phone", &R::phone, scalar(read_text), std::string()),
            defaulted_field("message", &R::message, scalar(read_text), std::string()),
            defaulted_field("footer", &R::footer, scalar(read_text), std::string()),
            defaulted_field("showShopName", &R::show_shop_name, scalar(read_bool), true),
            defaulted_field("showShopAddress", &R::show_shop_address, scalar(read_bool), true),
            defaulted_field("showShopPhone", &R::show_shop_phone, scalar(read_bool), true),
            defaulted_field("showCustomerPhone", &R::show_customer_phone, scalar(read_bool), true),
            defaulted_field("showReceivedAt", &R::show_received_at, scalar(read_bool), true),
            defaulted_field("showReadyBy", &R::show_ready_by, scalar(read_bool), true),
        }};
    return description;
}

const TextRecord<BillItem>& bill_item_fields() {
    using R = BillItem;
    static const TextRecord<R> description{
        "BillItem",
        {
            required_field("garment", &R::garment, scalar(read_text)),
            required_field("service", &R::service, scalar(read_text)),
            required_field("quantity", &R::quantity, scalar(read_u32)),
            required_field("unitPriceMinor", &R::unit_price_minor, scalar(read_i64)),
            required_field("lineTotalMinor", &R::line_total_minor, scalar(read_i64)),
        }};
    return description;
}

const TextRecord<BillDocument>& bill_document_fields() {
    using R = BillDocument;
    auto header = [](JsonCursor& c) { return record_from(c, bill_header_fields()); };
    auto items = [](JsonCursor& c) {
        return list_from(c, [](JsonCursor& item) { return record_from(item, bill_item_fields()); });
    };
    static const TextRecord<R> description{
        "BillDocument",
        {
            defaulted_field("header", &R::header, header, BillHeader{}),
            required_field("orderNumber", &R::order_number, scalar(read_text)),
            required_field("createdAtIst", &R::created_at_ist, scalar(read_text)),
            required_field("promisedAtIst", &R::promised_at_ist, scalar(read_text)),
            required_field("customerName", &R::customer_name, scalar(read_text)),
            required_field("customerPhone", &R::customer_phone, scalar(read_text)),
            required_field("items", &R::items, items),
            required_field("subtotalMinor", &R::subtotal_minor, scalar(read_i64)),
            defaulted_field("discountPercentBp", &R::discount_percent_bp, scalar(read_i64),
                            std::int64_t{0}),
            defaulted_field("discountMinor", &R::discount_minor, scalar(read_i64), std::int64_t{0}),
            required_field("paidMinor", &R::paid_minor, scalar(read_i64)),
            required_field("balanceMinor", &R::balance_minor, scalar(read_i64)),
            required_field("physicalPieceCount", &R::physical_piece_count, scalar(read_u32)),
        }};
    return description;
}

const TextRecord<TagPiece>& tag_piece_fields() {
    using R = TagPiece;
    static const TextRecord<R> description{
        "TagPiece",
        {
            required_field("pieceId", &R::piece_id, scalar(read_text)),
            required_field("garment", &R::garment, scalar(read_text)),
            required_field("service", &R::service, scalar(read_text)),
            required_field("position", &R::position, scalar(read_u32)),
            required_field("total", &R::total, scalar(read_u32)),
        }};
    return description;
}

const TextRecord<TagDocument>& tag_document_fields() {
    using R = TagDocument;
    auto pieces = [](JsonCursor& c) {
        return list_from(c,
                         [](JsonCursor& piece) { return record_from(piece, tag_piece_fields()); });
    };
    static const TextRecord<R> description{
        "TagDocument",
        {
            required_field("orderNumber", &R::order_number, scalar(read_text)),
            defaulted_field("customerName", &R::customer_name, scalar(read_text), std::string()),
            defaulted_field("customerPhone", &R::customer_phone, scalar(read_text), std::string()),
            required_field("pieces", &R::pieces, pieces),
            defaulted_field("shopName", &R::shop_name, scalar(read_text), std::string()),
            defaulted_field("showShopName", &R::show_shop_name, scalar(read_bool), false),
            defaulted_field("tagLine", &R::tag_line, scalar(read_text), std::string()),
            defaulted_field("tagLengthMm", &R::tag_length_tenths, scalar(read_tag_length_mm),
                            kDefaultTagTenths, write_tag_length_mm),
        }};
    return description;
}

}  // namespace tavoline::records
