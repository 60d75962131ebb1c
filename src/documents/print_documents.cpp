/*
 * Writes each part of a print document as JSON through wire::write_record and that part's field
 * table. Only the envelope is written by hand: an object whose kind key comes before the nested
 * document. print_document_text turns a whole envelope into its stored text.
 */
#include "documents/print_documents.h"

#include "documents/print_document_fields.h"
#include "documents/tag_length.h"
#include "wire/reply_encoder.h"

namespace tavoline::documents {

void write_json(wire::JsonWriter& out, const BillHeader& header) {
    wire::write_record(out, bill_header_fields(), header);
}

void write_json(wire::JsonWriter& out, const BillItem& item) {
    wire::write_record(out, bill_item_fields(), item);
}

void write_json(wire::JsonWriter& out, const BillDocument& bill) {
    wire::write_record(out, bill_document_fields(), bill);
}

void write_json(wire::JsonWriter& out, const TagPiece& piece) {
    wire::write_record(out, tag_piece_fields(), piece);
}

void write_json(wire::JsonWriter& out, const TagDocument& tags) {
    wire::write_record(out, tag_document_fields(), tags);
}

void write_json(wire::JsonWriter& out, const PrintDocument& document) {
    out.begin_object();
    // Any alternative other than a bill is written as tags.
    out.key("kind").value(std::holds_alternative<BillDocument>(document.document) ? "bill"
                                                                                  : "tags");
    out.key("document");
    // The visit calls the overload for whichever alternative the variant holds.
    std::visit([&out](const auto& inner) { write_json(out, inner); }, document.document);
    out.end_object();
}

std::string print_document_text(const PrintDocument& document) {
    return wire::encode_reply(document).text;
}

}  // namespace tavoline::documents
