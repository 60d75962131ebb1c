/*
 * Checks a print document before layout or printing, returning the first rule that fails as an
 * invalid request. A bill must have non-blank identifying texts and header texts within length
 * limits. Its positive quantities must sum to the piece count, and each line total must equal
 * quantity times unit price, with the lines summing to the subtotal. Its discount must be in
 * range, and paid plus balance must equal subtotal less discount. A tag document needs a cut
 * length in range, bounded texts, 1 to 500 pieces, and pieces with distinct positions and IDs
 * under one shared total.
 */
#include "documents/document_validation.h"

#include <set>
#include <string>

#include "documents/tag_layout.h"
#include "support/money.h"
#include "support/utf8.h"
#include "wire/text_pieces.h"

namespace tavoline::documents {
namespace {

using documents::BillDocument;
using documents::TagDocument;

constexpr std::size_t kMaxHeaderText = 200;
constexpr std::size_t kMaxFooter = 600;
// Basis points, so 10000 is 100 percent.
constexpr std::int64_t kMaxDiscountBp = 10000;
// Tag cut length in tenths of a millimetre: 300 to 2000 is the 30 to 200 mm named in the error
// below.
constexpr std::uint16_t kMinTagTenths = 300;
constexpr std::uint16_t kMaxTagTenths = 2000;
constexpr std::size_t kMaxTagShopName = 60;
constexpr std::size_t kMaxTagLine = 40;
constexpr std::size_t kMaxTagCustomerName = 200;
constexpr std::size_t kMaxTagCustomerPhone = 40;
constexpr std::size_t kMaxTagPieces = 500;

// Limits are in characters as counted by utf8_char_count, not bytes, so multi-byte Marathi text is
// measured by its length in characters.
bool longer_than(std::string_view text, std::size_t limit) {
    return utf8_char_count(text) > limit;
}

PrintStatus validate_bill(const BillDocument& bill) {
    // Checked in this order, so a bill missing both order number and customer name reports the
    // order number.
    for (auto [text, label] :
         {std::pair<std::string_view, std::string_view>{bill.order_number, "order number"},
          {bill.customer_name, "customer name"},
          {bill.created_at_ist, "created time"},
          {bill.promised_at_ist, "promised time"}}) {
        auto present = require_nonblank_text(text, label);
        if (!present) return present;
    }
    const auto& header = bill.header;
    if (longer_than(header.shop_name, kMaxHeaderText) ||
        longer_than(header.address, kMaxHeaderText) || longer_than(header.phone, kMaxHeaderText) ||
        longer_than(header.message, kMaxHeaderText) || longer_than(header.footer, kMaxFooter)) {
        return invalid_request("bill header text is too long");
    }
    // Tested before the items so a zero piece count fails with the quantity message even when the
    // item quantities would match it.
    if (bill.physical_piece_count == 0) return invalid_request("bill quantities must be positive");
    for (const auto& item : bill.items) {
        if (item.quantity == 0) return invalid_request("bill quantities must be positive");
    }
    for (const auto& item : bill.items) {
        if (item.unit_price_minor < 0 || item.line_total_minor < 0) {
            return invalid_request("bill amounts cannot be negative");
        }
    }
    // The balance may be below zero: a bill of an order paid beyond its total is a valid bill.
    if (bill.subtotal_minor < 0 || bill.discount_minor < 0 || bill.paid_minor < 0) {
        return invalid_request("bill amounts cannot be negative");
    }
    // Summed in 64 bits so many 32-bit quantities cannot wrap before the comparison; an empty item
    // list passes the loops above and fails here.
    std::uint64_t quantities = 0;
    for (const auto& item : bill.items) quantities += item.quantity;
    if (bill.items.empty() || quantities != bill.physical_piece_count) {
        return invalid_request("bill item quantities do not match physical piece count");
    }
    // Empties once a line is not quantity times unit price or the running sum overflows, and the
    // loop stops. For example, 3 × 40 with line total 120 adds 120, while a line total of 100
    // empties it and the bill is rejected.
    std::optional<std::int64_t> lines_total = 0;
    for (const auto& item : bill.items) {
        auto product = checked_mul(item.quantity, item.unit_price_minor);
        if (!product || *product != item.line_total_minor) lines_total.reset();
        if (lines_total) lines_total = checked_add(*lines_total, item.line_total_minor);
        if (!lines_total) break;
    }
    if (!lines_total || *lines_total != bill.subtotal_minor) {
        return invalid_request("bill line amounts do not add up to the subtotal");
    }
    // Keeping discount_minor at most subtotal_minor keeps the total non-negative;
    // discount_percent_bp is only range-checked, never compared with discount_minor.
    if (bill.discount_percent_bp < 0 || bill.discount_percent_bp > kMaxDiscountBp ||
        bill.discount_minor > bill.subtotal_minor) {
        return invalid_request("bill discount is out of range");
    }
    // For subtotal 500, discount 50 and paid 600, the balance must be -150: 600 + (-150) = 450 =
    // 500 - 50. Overflow in either side fails the check.
    auto settled = checked_add(bill.paid_minor, bill.balance_minor);
    auto total = checked_sub(bill.subtotal_minor, bill.discount_minor);
    if (!settled || !total || *settled != *total) {
        return invalid_request("bill paid amount and balance do not match the total");
    }
    return Done{};
}

PrintStatus validate_tags(const TagDocument& tags) {
    auto numbered = require_nonblank_text(tags.order_number, "order number");
    if (!numbered) return numbered;
    if (tags.tag_length_tenths < kMinTagTenths || tags.tag_length_tenths > kMaxTagTenths) {
        return invalid_request("tag cut length must be between 30 and 200 mm");
    }
    if (longer_than(tags.shop_name, kMaxTagShopName) || longer_than(tags.tag_line, kMaxTagLine)) {
        return invalid_request("tag branding is longer than the configured limit");
    }
    if (longer_than(tags.customer_name, kMaxTagCustomerName) ||
        longer_than(tags.customer_phone, kMaxTagCustomerPhone)) {
        return invalid_request("tag customer details are longer than the allowed limit");
    }
    if (tags.pieces.empty() || tags.pieces.size() > kMaxTagPieces) {
        return invalid_request("a tag document must contain between 1 and " +
                               std::to_string(kMaxTagPieces) + " pieces");
    }
    // Any error from tag_strip_length is returned as it stands, before the pieces are looked at.
    auto strip = tag_strip_length(tags);
    if (!strip) return std::move(strip).error();
    // The first piece's total is the reference that every other piece must equal.
    const std::uint32_t total = tags.pieces.front().total;
    if (total == 0) return invalid_request("tag total must be a positive whole-order count");

    // One message covers a wrong total, an out-of-range position, and a repeated position or piece
    // ID.
    const PrintError not_a_subset = invalid_request(
        "tag pieces must be a unique subset of positions within one whole-order total");
    std::set<std::uint32_t> positions;
    std::set<std::string_view> piece_ids;
    for (const auto& piece : tags.pieces) {
        for (auto [text, label] :
             {std::pair<std::string_view, std::string_view>{piece.piece_id, "piece ID"},
              {piece.garment, "garment"},
              {piece.service, "service"}}) {
            auto present = require_nonblank_text(text, label);
            if (!present) return present;
        }
        // Position must lie in 1..total. With total 5, positions 2 and 5 pass, while 0 or 6 fail.
        if (piece.total != total || piece.position == 0 || piece.position > piece.total) {
            return not_a_subset;
        }
        // The sets catch repeats. piece_ids holds views into the document, which outlives this
        // call.
        if (!positions.insert(piece.position).second) return not_a_subset;
        if (!piece_ids.insert(piece.piece_id).second) return not_a_subset;
    }
    return Done{};
}

}  // namespace

// Blank means collect_text_words finds no words, so text of only white space fails the same way as
// empty text.
PrintStatus require_nonblank_text(std::string_view text, std::string_view label) {
    if (wire::collect_text_words(text).empty()) {
        return invalid_request(std::string(label) + " cannot be empty");
    }
    return Done{};
}

// Any document that is not a bill is validated as a tag document.
PrintStatus validate_print_document(const documents::PrintDocument& document) {
    if (const auto* bill = std::get_if<BillDocument>(&document.document)) {
        return validate_bill(*bill);
    }
    return validate_tags(std::get<TagDocument>(document.document));
}

}  // namespace tavoline::documents
