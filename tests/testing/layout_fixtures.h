/*
 * Test doubles for the document layout tests: a text measurer whose widths follow a plain formula,
 * so expected widths can be worked out by hand, and builders for one bill and one set of tags with
 * fixed text. The builders make repeated lines or pieces on request, so tests can grow a document
 * to any length without writing the same line out again.
 */
#pragma once
// A measurer with fixed widths and small documents for the layout tests.

#include <string>

#include "documents/print_documents.h"
#include "documents/text_measurer.h"
#include "support/utf8.h"

namespace tavoline::documents::testing {

// Every character is `per_char` points wide, plus `per_point` points for each point of size.
class FakeMeasurer : public TextMeasurer {
  public:
    // `per_point` defaults to 0, so widths depend only on character count unless a test asks for
    // size scaling.
    explicit FakeMeasurer(float per_char, float per_point = 0)
        : per_char_(per_char), per_point_(per_point) {}
    // The bool argument is ignored. Example: per_char 5, per_point 0.5, size 10 on "₹10" gives 3
    // characters × (5 + 5) = 30; counting is by UTF-8 characters, so "₹" counts as one, not three
    // bytes.
    float measure(std::string_view text, float size_pt, bool) const override {
        return static_cast<float>(utf8_char_count(text)) * (per_char_ + per_point_ * size_pt);
    }

  private:
    float per_char_;
    float per_point_;
};

// A consistent bill of `items` lines, each one piece at ₹10.00, nothing paid.
inline documents::BillDocument sample_bill(std::size_t items = 1) {
    documents::BillDocument bill;
    bill.header.shop_name = "Tavoline Dry Clean";
    bill.header.address = "Main Road";
    bill.header.phone = "020 1234";
    bill.order_number = "202610170001";
    bill.created_at_ist = "17 Oct 2026 10:15 AM";
    bill.promised_at_ist = "19 Oct 2026 05:00 PM";
    bill.customer_name = "Asha Patil";
    bill.customer_phone = "9876543210";
    for (std::size_t i = 0; i < items; ++i) {
        bill.items.push_back({"Shirt", "Wash + Press", 1, 1000, 1000});
    }
    // The totals follow the lines: 3 items give a subtotal of 3000 and a balance of 3000, since
    // nothing is paid.
    bill.subtotal_minor = static_cast<std::int64_t>(items) * 1000;
    bill.balance_minor = bill.subtotal_minor;
    bill.physical_piece_count = static_cast<std::uint32_t>(items);
    return bill;
}

inline documents::TagDocument sample_tags(std::size_t pieces = 1, std::uint16_t tenths = 300) {
    documents::TagDocument tags;
    tags.order_number = "202610170001";
    tags.customer_name = "Asha Patil";
    tags.customer_phone = "9876543210";
    tags.shop_name = "Tavoline";
    tags.show_shop_name = true;
    tags.tag_line = "Fresh";
    tags.tag_length_tenths = tenths;
    // Positions run from 1 to `pieces`, and each piece also carries the total, so the second of
    // three gets id "2610170001-2", position 2 and total 3.
    for (std::size_t i = 0; i < pieces; ++i) {
        auto position = static_cast<std::uint32_t>(i + 1);
        tags.pieces.push_back({"2610170001-" + std::to_string(position), "Shirt", "Dry Clean",
                               position, static_cast<std::uint32_t>(pieces)});
    }
    return tags;
}

}  // namespace tavoline::documents::testing
