#pragma once
// The documents a print job carries in its payload_json: a bill or a strip of garment tags,
// inside an envelope that names the kind.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "wire/json_writer.h"

namespace tavoline::documents {

struct BillHeader {
    std::string shop_name;
    std::string address;
    std::string phone;
    std::string message;
    std::string footer;
    bool show_shop_name = true;
    bool show_shop_address = true;
    bool show_shop_phone = true;
    bool show_customer_phone = true;
    bool show_received_at = true;
    bool show_ready_by = true;
};

struct BillItem {
    std::string garment;
    std::string service;
    std::uint32_t quantity = 0;
    std::int64_t unit_price_minor = 0;
    std::int64_t line_total_minor = 0;
};

struct BillDocument {
    BillHeader header;
    std::string order_number;
    std::string created_at_ist;
    std::string promised_at_ist;
    std::string customer_name;
    std::string customer_phone;
    std::vector<BillItem> items;
    std::int64_t subtotal_minor = 0;
    std::int64_t discount_percent_bp = 0;
    std::int64_t discount_minor = 0;
    std::int64_t paid_minor = 0;
    std::int64_t balance_minor = 0;
    std::uint32_t physical_piece_count = 0;
};

struct TagPiece {
    std::string piece_id;
    std::string garment;
    std::string service;
    std::uint32_t position = 0;
    std::uint32_t total = 0;

    bool operator==(const TagPiece&) const = default;
};

struct TagDocument {
    std::string order_number;
    std::string customer_name;
    std::string customer_phone;
    std::vector<TagPiece> pieces;
    std::string shop_name;
    bool show_shop_name = false;
    std::string tag_line;
    std::uint16_t tag_length_tenths = 300;  // tagLengthMm, in tenths of a millimetre
};

// The envelope: its kind ("bill" or "tags") follows from the document it holds.
struct PrintDocument {
    std::variant<BillDocument, TagDocument> document;
};

void write_json(wire::JsonWriter& out, const BillHeader& header);
void write_json(wire::JsonWriter& out, const BillItem& item);
void write_json(wire::JsonWriter& out, const BillDocument& bill);
void write_json(wire::JsonWriter& out, const TagPiece& piece);
void write_json(wire::JsonWriter& out, const TagDocument& tags);
void write_json(wire::JsonWriter& out, const PrintDocument& document);

// The text stored as payload_json.
std::string print_document_text(const PrintDocument& document);

}  // namespace tavoline::documents
