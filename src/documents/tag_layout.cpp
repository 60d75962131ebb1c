/*
 * Lays garment tags out on one continuous strip page and checks the strip's length. The pieces are
 * sorted by position, and each gets a block of entries at a fixed pitch below the lead. The layout
 * retries with smaller text and then with less branding until every tag's lines fit its pitch; the
 * first combination that fits all tags wins.
 */
#include "documents/tag_layout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "documents/bill_layout.h"
#include "documents/print_text.h"
#include "support/utf8.h"

namespace tavoline::documents {
namespace {

using documents::LayoutPage;
using documents::LayoutText;
using documents::TagDocument;
using documents::TagPiece;

constexpr float kTextLeft = 28.3465f;
constexpr float kRightReserve = 8.5039f;
// Equals tenths_to_points(kLeadTenths): 100 tenths times 72 over 254 is about 28.3465 points.
constexpr float kStripLead = 28.346457f;
constexpr float kTextTop = 14.1732f;  // also the room kept under the last line
// The longest strip, in tenths; a length at or under it still fits the uint16_t that
// tag_strip_length returns.
constexpr std::uint64_t kMaxStripTenths = 32767;
constexpr std::uint64_t kLeadTenths = 100;
constexpr const char* kEllipsis = "…";

struct SizeStep {
    float header;
    float main;
    float id;
};
// Tried largest first; the ID size stays 8 at every step.
constexpr SizeStep kSizeSteps[] = {{8, 9, 8}, {7.5f, 8.5f, 8}, {7, 8, 8}, {6.5f, 7.5f, 8}};

struct Branding {
    bool shop_name;
    bool tag_line;
};
// Tried in this order: all branding, then without the tag line, then without the shop name too.
constexpr Branding kBrandings[] = {{true, true}, {true, false}, {false, false}};

struct Entry {
    std::string text;
    float size;
    bool bold;
};

// 254 tenths of a millimetre make one inch of 72 points, so the default 300 tenths give about
// 85.04 points.
float tenths_to_points(std::uint64_t tenths) {
    return static_cast<float>(tenths) * 72.0f / 254.0f;
}

// The customer's name and phone as the tags print them at one size step.
std::vector<Entry> customer_entries(const TagDocument& tags, float size, float width,
                                    const TextMeasurer& measurer) {
    std::string name = normalize_print_line(tags.customer_name);
    if (utf8_char_count(name) > 24) name = std::string(utf8_prefix(name, 23)) + kEllipsis;
    // The negated comparison makes a NaN width or measure count as too wide. The search then drops
    // characters from the end one at a time, adds the ellipsis and keeps the longest that fits; if
    // none fits, the ellipsis stands alone.
    if (!(width >= measurer.measure(name, size, true))) {
        std::string shortened = kEllipsis;
        for (std::size_t k = utf8_char_count(name); k-- > 0;) {
            std::string candidate = std::string(utf8_prefix(name, k)) + kEllipsis;
            if (width >= measurer.measure(candidate, size, true)) {
                shortened = std::move(candidate);
                break;
            }
        }
        name = std::move(shortened);
    }
    // The phone is cut to 15 characters, with no ellipsis.
    std::string phone(utf8_prefix(normalize_print_line(tags.customer_phone), 15));

    if (!name.empty() && !phone.empty()) {
        std::string joined = name + " · " + phone;
        // Name and phone share one bold line when it fits the width; otherwise the name is bold
        // and the phone regular, each on its own line.
        if (width >= measurer.measure(joined, size, true)) return {{joined, size, true}};
        return {{name, size, true}, {phone, size, false}};
    }
    if (!name.empty()) return {{name, size, true}};
    if (!phone.empty()) return {{phone, size, false}};
    return {};
}

std::vector<Entry> tag_entries(const TagDocument& tags, const TagPiece& piece,
                               const Branding& branding, const SizeStep& step,
                               const std::vector<Entry>& customer) {
    std::vector<Entry> entries;
    if (branding.shop_name && tags.show_shop_name) {
        std::string shop = normalize_print_line(tags.shop_name);
        if (!shop.empty()) entries.push_back({shop, step.header, true});
    }
    if (branding.tag_line) {
        std::string line = normalize_print_line(tags.tag_line);
        if (!line.empty()) entries.push_back({line, step.header, false});
    }
    // From here on, entries are pushed even when their text is empty, and wrap_print_text still
    // gives each one line, so every tag spends their height.
    entries.push_back({"Bill " + normalize_print_line(tags.order_number), step.header, true});
    entries.insert(entries.end(), customer.begin(), customer.end());
    entries.push_back({normalize_print_line(piece.garment), step.main, true});
    entries.push_back({normalize_print_line(piece.service), step.main, false});
    entries.push_back(
        {"Piece " + std::to_string(piece.position) + "/" + std::to_string(piece.total), step.main,
         true});
    entries.push_back({"ID " + normalize_print_line(piece.piece_id), step.id, false});
    return entries;
}

}  // namespace

PrintResult<std::uint16_t> tag_strip_length(const TagDocument& tags) {
    const std::uint64_t pieces = tags.pieces.size();
    const std::uint64_t tag_length = tags.tag_length_tenths;
    // The piece count is tested first, which keeps the products within 64 bits; the two later
    // tests keep each step within 32 bits.
    if (pieces > UINT32_MAX || pieces * tag_length > UINT32_MAX ||
        pieces * tag_length + kLeadTenths > UINT32_MAX) {
        return invalid_request("tag strip length overflowed");
    }
    const std::uint64_t strip = pieces * tag_length + kLeadTenths;
    // With the default 300 tenths, 108 pieces give 32500 and fit, while 109 give 32800 and are
    // refused.
    if (strip > kMaxStripTenths) {
        return invalid_request(
            "the selected tags exceed the printer's maximum continuous strip length");
    }
    return static_cast<std::uint16_t>(strip);
}

std::vector<TagPiece> sort_tag_pieces(const std::vector<TagPiece>& pieces) {
    std::vector<TagPiece> sorted = pieces;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TagPiece& a, const TagPiece& b) { return a.position < b.position; });
    return sorted;
}

PrintResult<std::vector<LayoutPage>> layout_tags(const TagDocument& tags, float width_pt,
                                                 float height_pt, const TextMeasurer& measurer) {
    if (width_pt < 60 || height_pt < 34.1732f) {
        return invalid_request(
            "the selected tag printer label size is too small for a garment tag");
    }
    if (width_pt > 330) {
        return invalid_request(
            "the tag printer is not set to a label size (the page is far wider than a 50 mm "
            "label); check its driver paper size");
    }
    auto strip = tag_strip_length(tags);
    if (!strip) return std::move(strip).error();
    // The page height must match the strip within 0.1 points: 10 pieces of 300 tenths need 3100
    // tenths, about 878.74 points.
    if (std::fabs(height_pt - tenths_to_points(*strip)) > 0.1f) {
        return invalid_request("the TSC page size does not match the selected tag batch length");
    }
    const auto pieces = sort_tag_pieces(tags.pieces);
    // On the 141.73 point strip this leaves about 104.88 points for text.
    const float width = width_pt - kTextLeft - kRightReserve;
    const float pitch = tenths_to_points(tags.tag_length_tenths);

    // Branding gives way before size: the tag line goes only after every size failed with it.
    for (const auto& branding : kBrandings) {
        for (const auto& step : kSizeSteps) {
            // The customer lines depend only on the size step, so they are built once and shared
            // by every tag.
            const auto customer = customer_entries(tags, step.header, width, measurer);
            LayoutPage page;
            bool every_tag_fits = true;
            // The loop stops at the first tag that overflows; its partly built page is dropped and
            // the next combination starts over.
            for (std::size_t k = 0; k < pieces.size() && every_tag_fits; ++k) {
                const float top = static_cast<float>(k) * pitch + kStripLead + kTextTop;
                float y = top;
                for (const auto& entry : tag_entries(tags, pieces[k], branding, step, customer)) {
                    for (auto& line :
                         wrap_print_text(entry.text, width, entry.size, entry.bold, measurer)) {
                        page.lines.push_back(
                            LayoutText{std::move(line), entry.size, entry.bold, kTextLeft, y});
                        y += 1.3f * entry.size;
                    }
                }
                // A 300 tenths pitch is 85.04 points. Seven single-line entries take 76.7 points
                // at the first step, plus 14.17 of room, which is too much. At the third step they
                // take 68.9, making 83.07 in all, which fits.
                every_tag_fits = (y - top) + kTextTop <= pitch;
            }
            if (every_tag_fits) return std::vector<LayoutPage>{std::move(page)};
        }
    }
    return invalid_request(
        "the text for one or more tags does not fit within the configured tag pitch");
}

PrintResult<std::vector<LayoutPage>> layout_print_document(const documents::PrintDocument& document,
                                                           float width_pt, float height_pt,
                                                           const TextMeasurer& measurer) {
    if (const auto* bill = std::get_if<documents::BillDocument>(&document.document)) {
        return layout_bill(*bill, width_pt, height_pt, measurer);
    }
    // Any document that is not a bill is taken as tags.
    return layout_tags(std::get<TagDocument>(document.document), width_pt, height_pt, measurer);
}

}  // namespace tavoline::documents
