// Pages moved to printer pixels, and the drawable-area check.

#include <gtest/gtest.h>

#include "printing/device_mapping.h"
#include "testing/layout_fixtures.h"

namespace tavoline::records {
namespace {

using documents::LayoutPage;
using documents::LayoutRule;
using documents::LayoutText;

// The error both mapping calls give for any point outside the sheet.
constexpr const char* kOutside = "print position falls outside the printer's drawable area";

// The same resolution on both axes.
DeviceGeometry sheet(float left, float top, float width, float height, int dpi) {
    return {left, top, width, height, dpi, dpi};
}

TEST(DeviceMapping, RulesAndOriginsToPixels) {
    const auto corner = sheet(0, 0, 500, 300, 600);
    // 500 pt at 600 dpi is 500 / 72 × 600 = 4166.67, which rounds to 4167 pixels.
    auto edge_to_edge = map_rule_to_device(documents::LayoutRule{0, 500, 0}, corner);
    ASSERT_TRUE(edge_to_edge);
    EXPECT_EQ(*edge_to_edge, (DeviceRule{0, 4167, 0}));

    auto beyond = map_rule_to_device(documents::LayoutRule{0, 500.01f, 0}, corner);
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error(), documents::adapter_failed(kOutside));

    // Offsets are measured from the drawable origin: (24 − 12) / 72 × 600 = 100 pixels on each
    // axis.
    auto origin = map_point_to_device(24, 24, sheet(12, 12, 500, 300, 600));
    ASSERT_TRUE(origin);
    EXPECT_EQ(*origin, (DevicePoint{100, 100}));

    auto empty = map_page_to_device(documents::LayoutPage{}, corner);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->rules.empty() && empty->text_origins.empty());
}

TEST(DeviceMapping, PointListsConvertInOrderOrFailWhole) {
    // At 72 dpi one point is one pixel, so only the rounding shows: 1.5 becomes 2.
    const auto corner = sheet(0, 0, 500, 300, 72);
    auto origins = map_points_to_device({documents::LayoutText{"a", 9, false, 1.5f, 2},
                                         documents::LayoutText{"b", 9, false, 10, 20}},
                                        corner);
    ASSERT_TRUE(origins);
    EXPECT_EQ(*origins, (std::vector<DevicePoint>{{2, 2}, {10, 20}}));
    // The first rule fits, but the second reaches 600 on a 500-wide sheet, so the whole list
    // fails.
    auto rules = map_points_to_device_checked(
        {documents::LayoutRule{0, 10, 5}, documents::LayoutRule{5, 600, 5}}, corner);
    ASSERT_FALSE(rules);
    EXPECT_EQ(rules.error(), documents::adapter_failed(kOutside));
    // A y of 301 on a 300-high sheet fails, even though it is the list's second item.
    auto late_text = map_points_to_device(
        {documents::LayoutText{"a", 9, false, 1, 2}, documents::LayoutText{"b", 9, false, 1, 301}},
        corner);
    ASSERT_FALSE(late_text);
    // Empty lists map to empty results, not to errors.
    EXPECT_TRUE(map_points_to_device({}, corner)->empty());
    EXPECT_TRUE(map_points_to_device_checked({}, corner)->empty());
}

TEST(DeviceMapping, FirstPageThatFailsStopsTheDocument) {
    documents::LayoutPage good;
    good.lines.push_back(documents::LayoutText{"a", 10, false, 30, 30});
    documents::LayoutPage bad;
    // x = 5 is left of the 12 pt margin, so the second page fails the document even though the
    // first page fits.
    bad.lines.push_back(
        documents::LayoutText{"b", 10, false, 5, 30});  // left of the printable area
    auto mapped = map_pages_to_device({good, bad}, sheet(12, 12, 500, 300, 300));
    ASSERT_FALSE(mapped);
    EXPECT_EQ(mapped.error().kind, documents::PrintErrorKind::adapter_failed);
}

TEST(DeviceMapping, DrawableAreaAllowsHalfAPixel) {
    const documents::testing::FakeMeasurer measurer(10);
    // The area runs from 10 to 110 on each axis.
    const auto area = sheet(10, 10, 100, 100, 72);  // half a pixel is half a point
    auto page_with_text = [](float x, const char* text) {
        documents::LayoutPage page;
        page.lines.push_back(documents::LayoutText{text, 10, false, x, 20});
        return std::vector<documents::LayoutPage>{page};
    };
    // 9.5 is half a point left of the edge and passes. 9.4 is past the half-point allowance and
    // fails.
    EXPECT_TRUE(check_drawable_area(page_with_text(9.5f, "ab"), measurer, area));
    auto left = check_drawable_area(page_with_text(9.4f, "ab"), measurer, area);
    ASSERT_FALSE(left);
    EXPECT_EQ(left.error(), documents::adapter_failed(
                                "page 1 content extends beyond the printer's drawable area"));
    // The bounds here imply "ab" measures 20 with this measurer: 90.5 + 20 ends half a point past
    // 110, and 90.6 goes beyond that.
    EXPECT_TRUE(check_drawable_area(page_with_text(90.5f, "ab"), measurer, area));
    EXPECT_FALSE(check_drawable_area(page_with_text(90.6f, "ab"), measurer, area));

    documents::LayoutPage low;
    // A rule at y 110.6 is 0.6 below the bottom edge. It sits on the second page, so the message
    // names page 2.
    low.rules.push_back(documents::LayoutRule{20, 50, 110.6f});
    auto rule = check_drawable_area({documents::LayoutPage{}, low}, measurer, area);
    ASSERT_FALSE(rule);
    EXPECT_EQ(rule.error().message, "page 2 rule extends beyond the printer's drawable area");
}

}  // namespace
}  // namespace tavoline::records
