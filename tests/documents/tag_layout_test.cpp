// Garment tags on the 50 mm strip, with a measurer of fixed widths.

#include <gtest/gtest.h>

#include "documents/tag_layout.h"
#include "testing/layout_fixtures.h"

namespace tavoline::documents {
namespace {

using documents::LayoutText;
using documents::TagDocument;
using testing::FakeMeasurer;
using testing::sample_tags;

// Half a point per point of size and character: 26 characters of 8 pt fill a 50 mm tag's line.
const FakeMeasurer kMeasurer(0, 0.5f);

// tag_strip_length gives tenths of a millimetre. Multiplying by 72/254 turns that into points: 300
// tenths becomes 85.04 pt.
float strip_height(const TagDocument& tags) {
    return static_cast<float>(*tag_strip_length(tags)) * 72.0f / 254.0f;
}

// Lays the tags out on a page exactly one batch long. It expects one page with no rules and
// returns its text lines. On failure it records the message and returns no lines.
std::vector<LayoutText> tag_lines(const TagDocument& tags) {
    auto pages = layout_tags(tags, kTagStripWidthPt, strip_height(tags), kMeasurer);
    EXPECT_TRUE(pages) << (pages ? "" : pages.error().message);
    if (!pages) return {};
    EXPECT_EQ(pages->size(), 1u);
    EXPECT_TRUE(pages->at(0).rules.empty());
    return pages->at(0).lines;
}

std::vector<std::string> texts(const std::vector<LayoutText>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(line.text);
    return out;
}

// At a 30 mm pitch the "Fresh" branding line is dropped and the rest fits at a smaller step,
// giving seven lines. At 40 mm all eight lines fit at the first step.
TEST(TagLayout, BrandingGivesWayBeforeTheSizeShrinksFurther) {
    // 30 mm: the tag line never fits; without it the third size step does.
    auto short_tag = tag_lines(sample_tags(1, 300));
    EXPECT_EQ(texts(short_tag),
              (std::vector<std::string>{"Tavoline", "Bill 202610170001", "Asha Patil · 9876543210",
                                        "Shirt", "Dry Clean", "Piece 1/1", "ID 2610170001-1"}));
    EXPECT_EQ(short_tag[0].size_pt, 7);
    EXPECT_TRUE(short_tag[0].bold);
    EXPECT_EQ(short_tag[3].size_pt, 8);
    EXPECT_EQ(short_tag[6].size_pt, 8);
    EXPECT_FALSE(short_tag[6].bold);
    // 42.519657 pt is 150 tenths, that is 15 mm, by the same 72/254 conversion. The 28.3465 pt
    // left edge is 10 mm.
    EXPECT_FLOAT_EQ(short_tag[0].y_pt, 42.519657f);
    EXPECT_EQ(short_tag[0].x_pt, 28.3465f);

    // 40 mm: everything at the first step.
    auto long_tag = tag_lines(sample_tags(1, 400));
    ASSERT_EQ(long_tag.size(), 8u);
    EXPECT_EQ(long_tag[1].text, "Fresh");
    EXPECT_FALSE(long_tag[1].bold);
    EXPECT_EQ(long_tag[0].size_pt, 8);
    EXPECT_EQ(long_tag[4].size_pt, 9);
    EXPECT_EQ(long_tag[7].size_pt, 8);
}

TEST(TagLayout, TagsFollowAtTheirPitchInPositionOrder) {
    TagDocument tags = sample_tags(3, 300);
    std::swap(tags.pieces[0], tags.pieces[2]);  // positions 3, 2, 1
    auto lines = tag_lines(tags);
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[5].text, "Piece 1/3");
    EXPECT_EQ(lines[12].text, "Piece 2/3");
    EXPECT_FLOAT_EQ(lines[7].y_pt, 127.55903f);

    // Two pieces with the same position keep their input order when sorted.
    TagDocument same_position = sample_tags(2, 300);
    same_position.pieces[1].position = 1;
    same_position.pieces[1].piece_id = "second";
    auto sorted = sort_tag_pieces(same_position.pieces);
    EXPECT_EQ(sorted[0].piece_id, "2610170001-1");
    EXPECT_EQ(sorted[1].piece_id, "second");
}

// At 0.5 pt per point of size and character, an 8 pt line holds 26 characters. A 25-character name
// and the phone cannot share a line, so the name is cut to 23 characters plus an ellipsis and
// stays bold, and the phone moves to its own plain line.
TEST(TagLayout, CustomerLines) {
    TagDocument tags = sample_tags(1, 400);
    tags.customer_name = std::string(25, 'n');
    auto lines = tag_lines(tags);
    // The shortened name and the phone no longer fit one line together.
    EXPECT_EQ(lines[3].text, std::string(23, 'n') + "…");
    EXPECT_TRUE(lines[3].bold);
    EXPECT_EQ(lines[4].text, "9876543210");
    EXPECT_FALSE(lines[4].bold);

    // With no name, the phone alone takes the line, not bold. It is cut to its first 15 digits
    // without an ellipsis.
    tags.customer_name = "";
    tags.customer_phone = "98765432101234567";
    lines = tag_lines(tags);
    EXPECT_EQ(lines[3].text, "987654321012345");
    EXPECT_FALSE(lines[3].bold);
}

// The strip is the pieces times the length plus 100 tenths. 108 × 300 + 100 = 32500 is accepted,
// and 3 × 10889 + 100 = 32767 is the largest accepted. 109 × 300 + 100 = 32800 and 4 × 8167 + 100
// = 32768 are refused.
TEST(TagLayout, StripLength) {
    struct Case {
        std::size_t pieces;
        std::uint16_t tenths;
        int strip;  // -1 when refused
    };
    const Case cases[] = {{108, 300, 32500}, {109, 300, -1}, {3, 10889, 32767}, {4, 8167, -1}};
    for (const auto& c : cases) {
        auto strip = tag_strip_length(sample_tags(c.pieces, c.tenths));
        if (c.strip < 0) {
            ASSERT_FALSE(strip) << c.pieces;
            EXPECT_EQ(
                strip.error(),
                invalid_request(
                    "the selected tags exceed the printer's maximum continuous strip length"));
        } else {
            ASSERT_TRUE(strip) << c.pieces;
            EXPECT_EQ(*strip, c.strip);
        }
    }
}

TEST(TagLayout, PageChecks) {
    const TagDocument tags = sample_tags(2, 300);
    const float height = strip_height(tags);
    struct Case {
        float width;
        float height;
        const char* message;
    };
    const Case cases[] = {
        {59, height, "the selected tag printer label size is too small for a garment tag"},
        {141.73228f, 34, "the selected tag printer label size is too small for a garment tag"},
        {595, height,
         "the tag printer is not set to a label size (the page is far wider than a 50 mm label); "
         "check its driver paper size"},
        {141.73228f, height + 0.2f,
         "the TSC page size does not match the selected tag batch length"},
    };
    for (const auto& c : cases) {
        auto pages = layout_tags(tags, c.width, c.height, kMeasurer);
        ASSERT_FALSE(pages) << c.width << " x " << c.height;
        EXPECT_EQ(pages.error(), invalid_request(c.message));
    }
    EXPECT_TRUE(layout_tags(tags, kTagStripWidthPt, height + 0.05f, kMeasurer));
}

// Five repetitions of a long garment name cannot fit a 30 mm pitch at any size step, so the layout
// fails instead of overflowing.
TEST(TagLayout, TooMuchTextForThePitch) {
    TagDocument tags = sample_tags(1, 300);
    for (int i = 0; i < 5; ++i) tags.pieces[0].garment += "Silk saree with heavy border ";
    auto pages = layout_tags(tags, kTagStripWidthPt, strip_height(tags), kMeasurer);
    ASSERT_FALSE(pages);
    EXPECT_EQ(pages.error().message,
              "the text for one or more tags does not fit within the configured tag pitch");
}

// Even given the tag strip's width, a bill goes to the bill layout, which refuses the page because
// it is not A5 landscape.
TEST(TagLayout, ABillIsLaidOutAsABillOnAnyPage) {
    documents::PrintDocument bill{testing::sample_bill()};
    auto pages = layout_print_document(bill, kTagStripWidthPt, 400, kMeasurer);
    ASSERT_FALSE(pages);
    EXPECT_EQ(pages.error().message, "the bill printer must report a usable A5 landscape page");
}

}  // namespace
}  // namespace tavoline::documents
