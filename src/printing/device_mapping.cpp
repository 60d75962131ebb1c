/*
 * Moves laid-out pages from page points to device pixels and checks that their content lies on the
 * printer's printable area. Each position is made relative to the printable area's top-left
 * corner, tested against its width and height, then scaled by the device's resolution. The page
 * and multi-page functions stack these and stop at the first failure, passing its error up
 * unchanged. check_drawable_area works in page points instead, with measured text widths and a
 * half-pixel margin.
 */
#include "printing/device_mapping.h"

#include <cmath>
#include <limits>
#include <string>

namespace tavoline::records {
namespace {

constexpr const char* kOutsideText = "print position falls outside the printer's drawable area";

// Points to pixels in 32-bit float arithmetic, halves away from zero, saturating; NaN gives 0.
std::int32_t to_pixels(float points, std::int32_t dpi) {
    // Example: 10 pt at 203 dpi gives 10 × 203 / 72 ≈ 28.19, rounded to 28. The clamps below keep
    // an out-of-range float from being converted, which would be undefined in C++.
    float pixels = std::round(points * static_cast<float>(dpi) / 72.0f);
    if (std::isnan(pixels)) return 0;
    if (pixels >= 2147483648.0f) return std::numeric_limits<std::int32_t>::max();
    if (pixels < -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(pixels);
}

// Inclusive at both ends, so a position exactly on the right or bottom edge passes; a NaN offset
// fails both comparisons and is rejected.
bool within(float offset, float extent) {
    return offset >= 0 && offset <= extent;
}

}  // namespace

documents::PrintResult<DeviceRule> map_rule_to_device(const documents::LayoutRule& rule,
                                                      const DeviceGeometry& g) {
    // A rule has one y for its two x ends, and all three are taken relative to the printable area.
    float dx1 = rule.x1_pt - g.printable_left_pt;
    float dx2 = rule.x2_pt - g.printable_left_pt;
    float dy = rule.y_pt - g.printable_top_pt;
    if (!within(dx1, g.printable_width_pt) || !within(dy, g.printable_height_pt) ||
        !within(dx2, g.printable_width_pt)) {
        return documents::adapter_failed(kOutsideText);
    }
    // x scales by the horizontal resolution and y by the vertical one, which may differ.
    return DeviceRule{to_pixels(dx1, g.dpi_x), to_pixels(dx2, g.dpi_x), to_pixels(dy, g.dpi_y)};
}

documents::PrintResult<DevicePoint> map_point_to_device(float x_pt, float y_pt,
                                                        const DeviceGeometry& g) {
    float dx = x_pt - g.printable_left_pt;
    float dy = y_pt - g.printable_top_pt;
    if (!within(dx, g.printable_width_pt) || !within(dy, g.printable_height_pt)) {
        return documents::adapter_failed(kOutsideText);
    }
    return DevicePoint{to_pixels(dx, g.dpi_x), to_pixels(dy, g.dpi_y)};
}

documents::PrintResult<std::vector<DevicePoint>> map_points_to_device(
    const std::vector<documents::LayoutText>& lines, const DeviceGeometry& geometry) {
    std::vector<DevicePoint> origins;
    origins.reserve(lines.size());
    for (const auto& text : lines) {
        auto origin = map_point_to_device(text.x_pt, text.y_pt, geometry);
        // The first text outside the area fails the whole list, and the origins already mapped are
        // dropped.
        if (!origin) return std::move(origin).error();
        origins.push_back(*origin);
    }
    return origins;
}

documents::PrintResult<std::vector<DeviceRule>> map_points_to_device_checked(
    const std::vector<documents::LayoutRule>& rules, const DeviceGeometry& geometry) {
    std::vector<DeviceRule> mapped;
    mapped.reserve(rules.size());
    for (const auto& rule : rules) {
        auto device_rule = map_rule_to_device(rule, geometry);
        if (!device_rule) return std::move(device_rule).error();
        mapped.push_back(*device_rule);
    }
    return mapped;
}

documents::PrintResult<DevicePage> map_page_to_device(const documents::LayoutPage& page,
                                                      const DeviceGeometry& geometry) {
    // Rules are mapped before texts, so when both hold a position outside the area, the rule's
    // error is the one returned.
    auto rules = map_points_to_device_checked(page.rules, geometry);
    if (!rules) return std::move(rules).error();
    auto origins = map_points_to_device(page.lines, geometry);
    if (!origins) return std::move(origins).error();
    return DevicePage{std::move(*rules), std::move(*origins)};
}

documents::PrintResult<std::vector<DevicePage>> map_pages_to_device(
    const std::vector<documents::LayoutPage>& pages, const DeviceGeometry& geometry) {
    std::vector<DevicePage> mapped;
    mapped.reserve(pages.size());
    for (const auto& page : pages) {
        auto device_page = map_page_to_device(page, geometry);
        if (!device_page) return std::move(device_page).error();
        mapped.push_back(std::move(*device_page));
    }
    return mapped;
}

documents::PrintStatus check_drawable_area(const std::vector<documents::LayoutPage>& pages,
                                           const documents::TextMeasurer& measurer,
                                           const DeviceGeometry& g) {
    // Half a device pixel on every side, so a position that rounds onto the edge pixel passes.
    const float slack_x = 36.0f / static_cast<float>(g.dpi_x);
    const float slack_y = 36.0f / static_cast<float>(g.dpi_y);
    const float left = g.printable_left_pt - slack_x;
    const float right = g.printable_left_pt + g.printable_width_pt + slack_x;
    const float top = g.printable_top_pt - slack_y;
    const float bottom = g.printable_top_pt + g.printable_height_pt + slack_y;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::string page_number = std::to_string(p + 1);
        for (const auto& text : pages[p].lines) {
            // The right end is the start plus the measured width for this size and weight; a
            // non-finite width fails through isfinite below.
            float end = text.x_pt + measurer.measure(text.text, text.size_pt, text.bold);
            bool inside = text.x_pt >= left && std::isfinite(end) && end <= right &&
                          text.y_pt >= top && text.y_pt + 1.3f * text.size_pt <= bottom;
            if (!inside) {
                return documents::adapter_failed(
                    "page " + page_number + " content extends beyond the printer's drawable area");
            }
        }
        for (const auto& rule : pages[p].rules) {
            // Only x1 is tested against the left edge and only x2 against the right.
            bool inside = rule.x1_pt >= left && rule.x2_pt <= right && rule.y_pt >= top &&
                          rule.y_pt <= bottom;
            if (!inside) {
                return documents::adapter_failed(
                    "page " + page_number + " rule extends beyond the printer's drawable area");
            }
        }
    }
    return Done{};
}

}  // namespace tavoline::records
