/*
 * Turns bills and tag sheets into JSON objects with camelCase keys through a JsonWriter. Each
 * overload opens an object, writes its fields in a fixed order and closes it. Nested parts (the
 * bill header, the item and piece lists) are written by calling the matching overload right after
 * their key. The PrintDocument overload labels the variant with a "kind" and then dispatches on
 * the alternative it holds. print_document_text gives only the text of the encoded reply.
 */
#include "records/print_documents.h"

#include "records/reply_encoder.h"
#include "records/shop_settings_record.h"

namespace tavoline::records {

void write_json(JsonWriter& out, const BillHeader& h) {
    out.begin_object();
    out.key("shopName").value(h.shop_name);
    out.key("address").value(h.address);
    out.key("phone").value(h.phone);
    out.key("message").value(h.message);
    out.key("footer").value(h.footer);
    out.key("showShopName").value(h.show_shop_name);
    out.key("showShopAddress").value(h.show_shop_address);
    out.key("showShopPhone").value(h.show_shop_phone);
    out.key("showCustomerPhone").value(h.show_customer_phone);
    out.key("showReceivedAt").value(h.show_received_at);
    out.key("showReadyBy").value(h.show_ready_by);
    out.end_object();
}

void write_json(JsonWriter& out, const BillItem& item) {
    out.begin_object();
    out.key("garment").value(item.garment);
    out.key("service").value(item.service);
    out.key("quantity").value(item.quantity);
    out.key("unitPriceMinor").value(item.unit_price_minor);
    out.key("lineTotalMinor").value(item.line_total_minor);
    out.end_object();
}

void write_json(JsonWriter& out, const BillDocument& b) {
    out.begin_object();
    out.key("header");
    // The key is followed directly by the nested object this overload writes, so no value() call
    // is needed between them.
    write_json(out, b.header);
    out.key("orderNumber").value(b.order_number);
    out.key("createdAtIst").value(b.created_at_ist);
    out.key("promisedAtIst").value(b.promised_at_ist);
    out.key("customerName").value(b.customer_name);
    out.key("customerPhone").value(b.customer_phone);
    out.key("items");
    // The list is written by a write_json overload for the item container, which is declared
    // outside this file.
    write_json(out, b.items);
    out.key("subtotalMinor").value(b.subtotal_minor);
    out.key("discountPercentBp").value(b.discount_percent_bp);
    out.key("discountMinor").value(b.discount_minor);
    out.key("paidMinor").value(b.paid_minor);
    out.key("balanceMinor").value(b.balance_minor);
    out.key("physicalPieceCount").value(b.physical_piece_count);
    out.end_object();
}

void write_json(JsonWriter& out, const TagPiece& piece) {
    out.begin_object();
    out.key("pieceId").value(piece.piece_id);
    out.key("garment").value(piece.garment);
    out.key("service").value(piece.service);
    out.key("position").value(piece.position);
    out.key("total").value(piece.total);
    out.end_object();
}

void write_json(JsonWriter& out, const TagDocument& t) {
    out.begin_object();
    out.key("orderNumber").value(t.order_number);
    out.key("customerName").value(t.customer_name);
    out.key("customerPhone").value(t.customer_phone);
    out.key("pieces");
    write_json(out, t.pieces);
    out.key("shopName").value(t.shop_name);
    out.key("showShopName").value(t.show_shop_name);
    out.key("tagLine").value(t.tag_line);
    out.key("tagLengthMm");
    // The length is held in tenths of a millimetre and is converted by write_tag_length_mm instead
    // of being written as a plain number.
    write_tag_length_mm(out, t.tag_length_tenths);
    out.end_object();
}

void write_json(JsonWriter& out, const PrintDocument& document) {
    out.begin_object();
    // Only a held BillDocument is labelled "bill"; every other alternative is written as "tags".
    out.key("kind").value(std::holds_alternative<BillDocument>(document.document) ? "bill"
                                                                                  : "tags");
    out.key("document");
    // The generic lambda picks the write_json overload for whichever alternative is held, so each
    // alternative type needs its own overload.
    std::visit([&out](const auto& inner) { write_json(out, inner); }, document.document);
    out.end_object();
}

std::string print_document_text(const PrintDocument& document) {
    // The rest of the encoded reply is discarded; callers get the text alone.
    return encode_reply(document).text;
}

}  // namespace tavoline::records
