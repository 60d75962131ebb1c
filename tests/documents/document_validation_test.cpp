// The content rules every bill and tag document must meet before layout or printing.

#include <gtest/gtest.h>

#include <functional>

#include "documents/document_validation.h"
#include "testing/layout_fixtures.h"

namespace tavoline::documents {
namespace {

using documents::BillDocument;
using documents::TagDocument;
using testing::sample_bill;
using testing::sample_tags;

// Returns "ok" when the document passes and otherwise its message; every refusal must also be of
// kind invalid_request.
std::string outcome(const documents::PrintDocument& document) {
    auto checked = validate_print_document(document);
    if (checked) return "ok";
    EXPECT_EQ(checked.error().kind, PrintErrorKind::invalid_request);
    return checked.error().message;
}

// Counts pieces, not bytes, so 200 copies of a three-byte Devanagari letter pass a limit that 201
// ASCII letters break: the header limits count characters.
std::string repeat(std::string_view piece, std::size_t times) {
    std::string text;
    for (std::size_t i = 0; i < times; ++i) text += piece;
    return text;
}

// Two lines: 2 at 30 (60) and 1 at 45 (45), subtotal 105, discount 15, paid 50, balance 40.
BillDocument two_line_bill() {
    BillDocument bill = sample_bill();
    bill.items = {{"Shirt", "Iron", 2, 30, 60}, {"Trouser", "Wash", 1, 45, 45}};
    bill.physical_piece_count = 3;
    bill.subtotal_minor = 105;
    bill.discount_minor = 15;
    // A discount of 15 on 105 is 14.29%, written as 1429 basis points; paid 50 leaves the balance
    // of 40.
    bill.discount_percent_bp = 1429;
    bill.paid_minor = 50;
    bill.balance_minor = 40;
    return bill;
}

// Each case changes one valid two-line bill. Where a case breaks two rules, the expected message
// shows which rule is checked first.
TEST(DocumentValidation, BillRulesFirstFailureWins) {
    struct Case {
        const char* what;
        std::function<void(BillDocument&)> change;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"as built", [](BillDocument&) {}, "ok"},
        {"draft number", [](BillDocument& b) { b.order_number = "NOT SAVED YET"; }, "ok"},
        {"number with blanks around", [](BillDocument& b) { b.order_number = " 1 "; }, "ok"},
        {"blank number", [](BillDocument& b) { b.order_number = "   "; },
         "order number cannot be empty"},
        {"no-break space number", [](BillDocument& b) { b.order_number = "\u00a0"; },
         "order number cannot be empty"},
        {"blank customer", [](BillDocument& b) { b.customer_name = "\t"; },
         "customer name cannot be empty"},
        {"blank created", [](BillDocument& b) { b.created_at_ist = ""; },
         "created time cannot be empty"},
        {"blank promised", [](BillDocument& b) { b.promised_at_ist = ""; },
         "promised time cannot be empty"},
        {"blank phone is fine", [](BillDocument& b) { b.customer_phone = ""; }, "ok"},
        {"footer of 600", [](BillDocument& b) { b.header.footer = repeat("a\n", 300); }, "ok"},
        {"footer of 601", [](BillDocument& b) { b.header.footer = repeat("a", 601); },
         "bill header text is too long"},
        {"shop name of 201", [](BillDocument& b) { b.header.shop_name = repeat("a", 201); },
         "bill header text is too long"},
        {"Devanagari shop name of 200",
         [](BillDocument& b) { b.header.shop_name = repeat("अ", 200); }, "ok"},
        {"no physical pieces", [](BillDocument& b) { b.physical_piece_count = 0; },
         "bill quantities must be positive"},
        {"quantity 0 before negative rate",
         [](BillDocument& b) {
             // Quantity 0 is reported though the other item has a negative rate, so quantities are
             // checked before amounts.
             b.items[1].quantity = 0;
             b.items[0].unit_price_minor = -1;
         },
         "bill quantities must be positive"},
        {"negative rate before count",
         [](BillDocument& b) {
             // The negative rate is reported ahead of the piece count of 9, so amounts come before
             // the count check.
             b.items[1].unit_price_minor = -45;
             b.physical_piece_count = 9;
         },
         "bill amounts cannot be negative"},
        {"negative paid", [](BillDocument& b) { b.paid_minor = -1; },
         "bill amounts cannot be negative"},
        {"overpaid: negative balance",
         [](BillDocument& b) {
             // Overpaying gives 105 - 15 - 100 = -10: a negative balance passes, while a negative
             // paid amount does not.
             b.paid_minor = 100;
             b.balance_minor = -10;
         },
         "ok"},
        {"no items", [](BillDocument& b) { b.items.clear(); },
         "bill item quantities do not match physical piece count"},
        {"count differs", [](BillDocument& b) { b.physical_piece_count = 4; },
         "bill item quantities do not match physical piece count"},
        {"subtotal 104", [](BillDocument& b) { b.subtotal_minor = 104; },
         "bill line amounts do not add up to the subtotal"},
        {"line total 59", [](BillDocument& b) { b.items[0].line_total_minor = 59; },
         "bill line amounts do not add up to the subtotal"},
        {"product overflows",
         [](BillDocument& b) {
             // The rate times quantity 2 exceeds the int64 range, and this is reported as a line
             // that does not add up.
             b.items[0].unit_price_minor = INT64_MAX / 2 + 1;
             b.items[0].line_total_minor = INT64_MAX;
         },
         "bill line amounts do not add up to the subtotal"},
        {"whole discount",
         [](BillDocument& b) {
             // A 100% discount of the full 105 leaves nothing to pay, so paid and balance are both
             // 0.
             b.discount_percent_bp = 10000;
             b.discount_minor = 105;
             b.paid_minor = 0;
             b.balance_minor = 0;
         },
         "ok"},
        {"percentage above 100", [](BillDocument& b) { b.discount_percent_bp = 10001; },
         "bill discount is out of range"},
        {"negative percentage", [](BillDocument& b) { b.discount_percent_bp = -1; },
         "bill discount is out of range"},
        {"discount above subtotal",
         [](BillDocument& b) {
             // A discount of 106 on 105 is out of range, though paid 0 and balance -1 agree with
             // the total it would leave.
             b.discount_minor = 106;
             b.paid_minor = 0;
             b.balance_minor = -1;
         },
         "bill discount is out of range"},
        {"paid and balance short", [](BillDocument& b) { b.balance_minor = 39; },
         "bill paid amount and balance do not match the total"},
    };
    // Every case starts from a fresh bill, so no change carries into the next case.
    for (const auto& c : cases) {
        BillDocument bill = two_line_bill();
        c.change(bill);
        EXPECT_EQ(outcome({bill}), c.message) << c.what;
    }
}

TEST(DocumentValidation, TagRulesFirstFailureWins) {
    struct Case {
        const char* what;
        std::function<void(TagDocument&)> change;
        std::string message;
    };
    // One message covers four faults: a repeated position, a position above the total, totals that
    // differ and a repeated piece ID.
    const std::string subset =
        "tag pieces must be a unique subset of positions within one whole-order total";
    const std::vector<Case> cases = {
        {"as built", [](TagDocument&) {}, "ok"},
        {"blank number", [](TagDocument& t) { t.order_number = " "; },
         "order number cannot be empty"},
        {"30.0 mm", [](TagDocument& t) { t.tag_length_tenths = 300; }, "ok"},
        {"200.0 mm", [](TagDocument& t) { t.tag_length_tenths = 2000; }, "ok"},
        {"29.9 mm", [](TagDocument& t) { t.tag_length_tenths = 299; },
         "tag cut length must be between 30 and 200 mm"},
        {"200.1 mm", [](TagDocument& t) { t.tag_length_tenths = 2001; },
         "tag cut length must be between 30 and 200 mm"},
        {"hidden shop name of 61",
         [](TagDocument& t) {
             // Branding length is checked even when the shop name is hidden: 61 characters fail,
             // though the name would not be printed.
             t.show_shop_name = false;
             t.shop_name = repeat("s", 61);
         },
         "tag branding is longer than the configured limit"},
        {"tag line of 41", [](TagDocument& t) { t.tag_line = repeat("l", 41); },
         "tag branding is longer than the configured limit"},
        {"phone of 41", [](TagDocument& t) { t.customer_phone = repeat("9", 41); },
         "tag customer details are longer than the allowed limit"},
        {"no pieces", [](TagDocument& t) { t.pieces.clear(); },
         "a tag document must contain between 1 and 500 pieces"},
        {"501 pieces", [](TagDocument& t) { t = sample_tags(501); },
         "a tag document must contain between 1 and 500 pieces"},
        {"500 pieces of 30 mm", [](TagDocument& t) { t = sample_tags(500); },
         "the selected tags exceed the printer's maximum continuous strip length"},
        {"first total 0 before texts",
         [](TagDocument& t) {
             // The total of 0 is reported before the same piece's blank garment, so totals are
             // checked before texts.
             t.pieces[0].total = 0;
             t.pieces[0].garment = "";
         },
         "tag total must be a positive whole-order count"},
        {"a reprint of three out of twelve",
         [](TagDocument& t) {
             // Positions need be neither contiguous nor ordered: positions 3 and 1 of 12 form a
             // valid reprint.
             t.pieces = {{"a", "Shirt", "Wash", 3, 12}, {"b", "Shirt", "Wash", 1, 12}};
         },
         "ok"},
        {"same position",
         [](TagDocument& t) {
             t.pieces = {{"a", "Shirt", "Wash", 3, 12}, {"b", "Shirt", "Wash", 3, 12}};
         },
         subset},
        {"position beyond total",
         [](TagDocument& t) {
             // Position 13 lies above the total of 12.
             t.pieces = {{"a", "Shirt", "Wash", 13, 12}};
         },
         subset},
        {"totals differ",
         [](TagDocument& t) {
             t.pieces = {{"a", "Shirt", "Wash", 1, 12}, {"b", "Shirt", "Wash", 2, 11}};
         },
         subset},
        {"same piece id",
         [](TagDocument& t) {
             t.pieces = {{"a", "Shirt", "Wash", 1, 12}, {"a", "Shirt", "Wash", 2, 12}};
         },
         subset},
        {"ids differ in case",
         [](TagDocument& t) {
             // Piece IDs are compared case-sensitively, so a and A count as distinct.
             t.pieces = {{"a", "Shirt", "Wash", 1, 12}, {"A", "Shirt", "Wash", 2, 12}};
         },
         "ok"},
        {"blank garment of the third piece after a fault of the second",
         [](TagDocument& t) {
             // The subset fault of the second piece is reported ahead of the third piece's blank
             // garment, so the subset rule over all pieces runs before per-piece text checks.
             t = sample_tags(3);
             t.pieces[1].position = 9;
             t.pieces[2].garment = " ";
         },
         subset},
        {"blank garment of the third piece",
         [](TagDocument& t) {
             // With valid positions, the third piece's blank garment is found, so every piece's
             // texts are checked, not only the first's.
             t = sample_tags(3);
             t.pieces[2].garment = " ";
         },
         "garment cannot be empty"},
        {"blank piece id", [](TagDocument& t) { t.pieces[0].piece_id = ""; },
         "piece ID cannot be empty"},
        {"blank service", [](TagDocument& t) { t.pieces[0].service = ""; },
         "service cannot be empty"},
    };
    // Each case starts from a fresh two-piece sample, which some cases replace whole.
    for (const auto& c : cases) {
        TagDocument tags = sample_tags(2);
        c.change(tags);
        EXPECT_EQ(outcome({tags}), c.message) << c.what;
    }
}

}  // namespace
}  // namespace tavoline::documents
