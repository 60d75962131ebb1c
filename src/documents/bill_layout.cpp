/*
 * Lays out a bill as A5 landscape pages of placed text and rules, with y growing down from the top
 * margin. The first page gets the shop lines, order and customer block, amounts row, piece count
 * and table header. The bottom block of terms, totals and footer is measured before the table so
 * that a row size can be chosen at which everything fits one page. Rows then follow, each moved
 * whole to a continuation page when it would run into the space reserved for the bottom block, up
 * to `kMaxBillPages`, and the bottom block closes the last page.
 */
#include "documents/bill_layout.h"

#include <algorithm>
#include <string>

#include "documents/print_text.h"
#include "support/money.h"

namespace tavoline::documents {
namespace {

using documents::BillDocument;
using documents::LayoutPage;
using documents::LayoutRule;
using documents::LayoutText;

// Used on every side: the left x and top y, the right edge at width minus 24 and the bottom at
// height minus 24.
constexpr float kMargin = 24;
// Tried largest first; the first size at which the table and bottom block fit page one wins, and 7
// is kept when none does.
constexpr float kRowSizes[] = {10, 9, 8, 7.5f, 7};
// Rows on a continuation page start here, just under the header's lower rule at 52 + 13 = 65.
constexpr float kContinuationRowsTop = 68;
constexpr const char* kTooLongText = "the bill is too long to print on one document";

// Where the cells of the item table stand, from the content width.
struct Columns {
    float right;  // R, the amount edge
    float content_width;
    float service_left;
    float quantity_edge;
    float rate_edge;
    float garment_width;
    float service_width;

    // For a 595 pt page the right edge is 571 and the content width 547, so service starts at
    // 171.7, quantity ends at 374.1, rate at 472.5, and the garment and service cells wrap at
    // 137.7 and 192.4, each 10 narrower than its share.
    explicit Columns(float right_edge)
        : right(right_edge),
          content_width(right_edge - kMargin),
          service_left(0.27f * content_width + kMargin),
          quantity_edge(0.64f * content_width + kMargin),
          rate_edge(0.82f * content_width + kMargin),
          garment_width(0.27f * content_width - 10),
          service_width(0.37f * content_width - 10) {}
};

class PageWriter {
  public:
    PageWriter(const TextMeasurer& measurer, float content_width)
        : measurer_(measurer), content_width_(content_width) {}

    // Only records the text; nothing is measured or clipped.
    void left(LayoutPage& page, std::string text, float x, float y, float size, bool bold) const {
        page.lines.push_back(LayoutText{std::move(text), size, bold, x, y});
    }
    void centred(LayoutPage& page, std::string text, float y, float size, bool bold) const {
        float width = measurer_.measure(text, size, bold);
        // A line wider than the content starts at the left margin instead of left of it.
        float x = std::max((content_width_ - width) / 2 + kMargin, kMargin);
        left(page, std::move(text), x, y, size, bold);
    }
    void right(LayoutPage& page, std::string text, float edge, float y, float size,
               bool bold) const {
        float x = right_aligned_x(text, edge, size, bold);
        left(page, std::move(text), x, y, size, bold);
    }
    float right_aligned_x(const std::string& text, float edge, float size, bool bold) const {
        // Text wider than the room from the margin to `edge` starts at the margin and runs past
        // the edge rather than off the page's left side.
        return std::max(edge - measurer_.measure(text, size, bold), kMargin);
    }
    static void rule(LayoutPage& page, float y, float right_edge) {
        page.rules.push_back(LayoutRule{kMargin, right_edge, y});
    }

  private:
    const TextMeasurer& measurer_;
    float content_width_;
};

// When `checked_sub` overflows, the sign of `b` says which way: subtracting a negative overflowed
// upward, anything else downward; INT64_MIN minus 1 gives INT64_MIN.
std::int64_t saturating_difference(std::int64_t a, std::int64_t b) {
    auto difference = checked_sub(a, b);
    if (difference) return *difference;
    return b < 0 ? INT64_MAX : INT64_MIN;
}

// 1200 basis points read "12", 1250 "12.5", 1205 "12.05".
std::string percentage_text(std::int64_t basis_points) {
    std::int64_t whole = basis_points / 100;
    std::int64_t fraction = basis_points % 100;
    std::string text = std::to_string(whole);
    if (fraction == 0) return text;
    if (fraction % 10 == 0) return text + "." + std::to_string(fraction / 10);
    return text + "." + (fraction < 10 ? "0" : "") + std::to_string(fraction);
}

struct TotalsEntry {
    std::string text;  // "{label}: {value}"
    bool bold;
    // The bold entries, Total and Balance due, print at 12 pt, the rest at 10.
    float size() const { return bold ? 12.0f : 10.0f; }
};

std::string paid_label(const BillDocument& bill) {
    // Reads "Paid so far" only while a balance remains.
    return bill.balance_minor > 0 ? "Paid so far" : "Paid";
}

// Subtotal, Total and Paid always appear; Discount and Balance due are added when positive, so
// there are three to five entries.
std::vector<TotalsEntry> totals_entries(const BillDocument& bill) {
    std::vector<TotalsEntry> entries;
    entries.push_back({"Subtotal: " + format_rupees(bill.subtotal_minor), false});
    if (bill.discount_minor > 0) {
        // A rate of zero or below prints the plain label, so `percentage_text` only sees positive
        // basis points here.
        std::string label = bill.discount_percent_bp <= 0
                                ? std::string("Discount")
                                : "Discount (" + percentage_text(bill.discount_percent_bp) + "%)";
        entries.push_back({label + ": -" + format_rupees(bill.discount_minor), false});
    }
    // The same saturated figure the amounts row shows as "Due this order".
    entries.push_back(
        {"Total: " + format_rupees(saturating_difference(bill.subtotal_minor, bill.discount_minor)),
         true});
    entries.push_back({paid_label(bill) + ": " + format_rupees(bill.paid_minor), false});
    if (bill.balance_minor > 0) {
        entries.push_back({"Balance due: " + format_rupees(bill.balance_minor), true});
    }
    return entries;
}

// The wrapped cells of one item at row size `o`.
struct TableRow {
    std::vector<std::string> garment;
    std::vector<std::string> service;
    std::size_t line_count() const { return std::max(garment.size(), service.size()); }
};

TableRow table_row(const documents::BillItem& item, const Columns& columns, float o,
                   const TextMeasurer& measurer) {
    return {wrap_print_text(normalize_print_line(item.garment), columns.garment_width, o, true,
                            measurer),
            wrap_print_text(normalize_print_line(item.service), columns.service_width, o, false,
                            measurer)};
}

float row_height(const TableRow& row, float o) {
    // Each wrapped line takes 1.4 times the size: three lines at 8 pt take 33.6.
    return static_cast<float>(row.line_count()) * 1.4f * o;
}

}  // namespace

void add_bill_table_header(LayoutPage& page, float y, float right_edge,
                           const TextMeasurer& measurer) {
    const Columns columns(right_edge);
    const PageWriter writer(measurer, columns.content_width);
    PageWriter::rule(page, y - 6, right_edge);
    writer.left(page, "Particulars", kMargin, y, 9, true);
    writer.left(page, "Service", columns.service_left, y, 9, true);
    writer.right(page, "Qty", columns.quantity_edge, y, 9, true);
    writer.right(page, "Rate", columns.rate_edge, y, 9, true);
    writer.right(page, "Amount", right_edge, y, 9, true);
    PageWriter::rule(page, y + 13, right_edge);
}

void start_bill_continuation_page(LayoutPage& page, std::string_view order_number, float right_edge,
                                  const TextMeasurer& measurer) {
    page.lines.push_back(LayoutText{"Bill: " + normalize_print_line(order_number) + " (continued)",
                                    11, true, kMargin, kMargin});
    add_bill_table_header(page, 52, right_edge, measurer);
}

PrintResult<std::vector<LayoutPage>> layout_bill(const BillDocument& bill, float width_pt,
                                                 float height_pt, const TextMeasurer& measurer) {
    // Refuses a portrait or square page, a width under 300 or a height under 88 before anything is
    // placed.
    if (height_pt >= width_pt || width_pt < 300 || height_pt < 88) {
        return invalid_request("the bill printer must report a usable A5 landscape page");
    }
    const Columns columns(width_pt - kMargin);
    const float right = columns.right;
    const float content_width = columns.content_width;
    const float bottom = height_pt - kMargin;
    const PageWriter writer(measurer, content_width);
    const auto& header = bill.header;

    std::vector<LayoutPage> pages(1);

    // The shop's lines, centred.
    float t = kMargin;
    // Each wrapped line advances `t` by `step`, so a shop name wrapped to two lines at 18 pt takes
    // 44.
    auto centred_block = [&](const std::string& text, float size, bool bold, float step) {
        for (auto& line : wrap_print_text(text, content_width, size, bold, measurer)) {
            writer.centred(pages[0], std::move(line), t, size, bold);
            t += step;
        }
    };
    if (header.show_shop_name) {
        std::string name = normalize_print_line(header.shop_name);
        // A name that normalizes to nothing still prints, as "TAVOLINE".
        centred_block(name.empty() ? std::string("TAVOLINE") : name, 18, true, 22);
    }
    std::string address = normalize_print_line(header.address);
    if (header.show_shop_address && !address.empty()) centred_block(address, 10, false, 13);
    std::string phone = normalize_print_line(header.phone);
    if (header.show_shop_phone && !phone.empty()) centred_block("Tel: " + phone, 10, false, 13);
    std::string message = normalize_print_line(header.message);
    if (!message.empty()) centred_block(message, 10, false, 13);
    PageWriter::rule(pages[0], t + 6, right);

    // The order block.
    const float b = t + 17;
    // The number and customer lines wrap within 58% of the width, leaving the right side for the
    // received and ready-by texts.
    const float order_width = 0.58f * content_width;
    auto number_lines = wrap_print_text("Bill: " + normalize_print_line(bill.order_number),
                                        order_width, 22, true, measurer);
    for (std::size_t i = 0; i < number_lines.size(); ++i) {
        writer.left(pages[0], std::move(number_lines[i]), kMargin, b + 25 * static_cast<float>(i),
                    22, true);
    }
    if (header.show_received_at) {
        writer.right(pages[0], "Received: " + normalize_print_line(bill.created_at_ist), right,
                     b + 4, 10, false);
    }
    // At least 28 below the number even when it takes one 25-high line; two lines move on by 50.
    float s = b + std::max(25 * static_cast<float>(number_lines.size()), 28.0f);
    auto customer_lines = wrap_print_text("Customer: " + normalize_print_line(bill.customer_name),
                                          order_width, 12, true, measurer);
    for (std::size_t i = 0; i < customer_lines.size(); ++i) {
        writer.left(pages[0], std::move(customer_lines[i]), kMargin, s + 15 * static_cast<float>(i),
                    12, true);
    }
    if (header.show_ready_by) {
        writer.right(pages[0], "Ready by: " + normalize_print_line(bill.promised_at_ist), right, s,
                     11, true);
    }
    // Likewise 15 per customer line with a floor of 16.
    s += std::max(15 * static_cast<float>(customer_lines.size()), 16.0f);
    std::string customer_phone = normalize_print_line(bill.customer_phone);
    if (header.show_customer_phone && !customer_phone.empty()) {
        writer.left(pages[0], "Phone: " + customer_phone, kMargin, s, 10, false);
        s += 13;
    }
    PageWriter::rule(pages[0], s + 5, right);

    // The amounts row, the piece count and the table heading.
    const std::string due =
        format_rupees(saturating_difference(bill.subtotal_minor, bill.discount_minor));
    // The three amounts end at a third, two thirds and the full content width: 206.3, 388.7 and
    // 571 for a 547 wide content.
    writer.right(pages[0], "Due this order: " + due, content_width / 3 + kMargin, s + 14, 10, true);
    writer.right(pages[0], paid_label(bill) + ": " + format_rupees(bill.paid_minor),
                 2 * content_width / 3 + kMargin, s + 14, 10, true);
    writer.right(pages[0], "Balance due: " + format_rupees(bill.balance_minor), right, s + 14, 10,
                 true);
    const std::string pieces_text = "Total pieces: " + std::to_string(bill.physical_piece_count);
    writer.left(pages[0], pieces_text, kMargin, s + 32, 10, true);
    add_bill_table_header(pages[0], s + 49, right, measurer);
    // First row's y, 18 below the table heading drawn at s + 49.
    const float m0 = s + 67;

    // The bottom block, measured before the table so the row size can leave room for it.
    const auto entries = totals_entries(bill);
    std::vector<std::string> footer_lines;
    PrintLines footer(header.footer);
    // Every footer line is wrapped at 9 pt; a footer that yields no lines prints "Thank you"
    // instead.
    while (auto line = next_print_line(footer)) {
        for (auto& wrapped : wrap_print_text(*line, content_width, 9, false, measurer)) {
            footer_lines.push_back(std::move(wrapped));
        }
    }
    if (footer_lines.empty()) {
        footer_lines = wrap_print_text("Thank you", content_width, 9, false, measurer);
    }
    float terms_width = 0;
    // Finds the leftmost x at which any totals entry starts; the terms wrap to that x less 38, but
    // never narrower than 120.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        float x =
            writer.right_aligned_x(entries[i].text, right, entries[i].size(), entries[i].bold);
        terms_width = i == 0 ? x : std::min(terms_width, x);
    }
    terms_width = std::max(terms_width - 38, 120.0f);
    std::vector<std::string> terms_lines;
    for (auto terms : kBillTerms) {
        for (auto& wrapped : wrap_print_text(terms, terms_width, 7, false, measurer)) {
            terms_lines.push_back(std::move(wrapped));
        }
    }
    const float block_inner = std::max(15 * static_cast<float>(entries.size()),
                                       9.5f * static_cast<float>(terms_lines.size()));
    const float block_height = 12 * static_cast<float>(footer_lines.size()) + block_inner + 32;

    // The largest row size at which the whole table and the bottom block fit the first page.
    float o = 7;
    // Each size rewraps every item and adds half the size as the gap after each row, as the
    // placing loop below does.
    for (float size : kRowSizes) {
        float end = m0;
        for (const auto& item : bill.items) {
            end += row_height(table_row(item, columns, size, measurer), size) + 0.5f * size;
        }
        if (end + block_height <= bottom) {
            o = size;
            break;
        }
    }

    // The rows; one that does not fit goes whole to a new page.
    const float row_limit = bottom - block_height;
    // `row_limit` holds back the bottom block's height on every page, continuation pages included,
    // so rows never reach where that block could go.
    float m = m0;
    auto new_page = [&]() -> bool {
        // Reaching the page cap refuses the whole bill rather than cutting it short.
        if (pages.size() >= kMaxBillPages) return false;
        pages.emplace_back();
        start_bill_continuation_page(pages.back(), bill.order_number, right, measurer);
        return true;
    };
    for (const auto& item : bill.items) {
        TableRow row = table_row(item, columns, o, measurer);
        const float h = row_height(row, o);
        // No row is split: the whole row moves to the next page and starts at
        // `kContinuationRowsTop`.
        if (m + h > row_limit) {
            if (!new_page()) return invalid_request(kTooLongText);
            m = kContinuationRowsTop;
        }
        LayoutPage& page = pages.back();
        for (std::size_t j = 0; j < row.line_count(); ++j) {
            // The wrapped lines sit 1.4 × o apart; quantity, rate and amount stand on the row's
            // first line only.
            const float y = m + 1.4f * o * static_cast<float>(j);
            if (j < row.garment.size()) writer.left(page, row.garment[j], kMargin, y, o, true);
            if (j < row.service.size()) {
                writer.left(page, row.service[j], columns.service_left, y, o, false);
            }
        }
        writer.right(page, std::to_string(item.quantity), columns.quantity_edge, m, o, false);
        writer.right(page, format_rupees(item.unit_price_minor), columns.rate_edge, m, o, false);
        writer.right(page, format_rupees(item.line_total_minor), right, m, o, false);
        // Half the row size separates one item from the next.
        m += h + 0.5f * o;
    }

    // Terms on the left, totals on the right, then the footer.
    if (m + block_height > bottom) {
        // When the bottom block does not fit below the last row, it gets a page of its own, which
        // repeats the piece count under the continuation header and starts the block at 85.
        if (!new_page()) return invalid_request(kTooLongText);
        writer.left(pages.back(), pieces_text, kMargin, kContinuationRowsTop, 10, true);
        m = 85;
    }
    LayoutPage& last = pages.back();
    // A rule 5 above the block; terms run down the left at 7 pt, 9.5 apart, and totals down the
    // right edge, 15 apart; a second rule 7 below the taller column; the footer lines start 12
    // below the taller column, 12 apart.
    PageWriter::rule(last, m - 5, right);
    for (std::size_t i = 0; i < terms_lines.size(); ++i) {
        writer.left(last, terms_lines[i], kMargin, m + 9.5f * static_cast<float>(i), 7, false);
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        writer.right(last, entries[i].text, right, m + 15 * static_cast<float>(i),
                     entries[i].size(), entries[i].bold);
    }
    PageWriter::rule(last, m + block_inner + 7, right);
    for (std::size_t i = 0; i < footer_lines.size(); ++i) {
        writer.left(last, footer_lines[i], kMargin,
                    m + block_inner + 12 + 12 * static_cast<float>(i), 9, false);
    }
    return pages;
}

}  // namespace tavoline::documents
