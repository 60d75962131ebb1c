#pragma once
// Laid-out pages moved from page points to a printer's pixels, and the check that everything
// lies on the part of the sheet the printer can reach. The printer runs both for every page
// before it starts a job, so a page that does not fit prints nothing at all.

#include <cstdint>
#include <vector>

#include "documents/layout_records.h"
#include "documents/print_error.h"
#include "documents/text_measurer.h"

namespace tavoline::records {

// What the printer reports about its sheet: the printable area in page points and its
// resolution.
struct DeviceGeometry {
    float printable_left_pt = 0;
    float printable_top_pt = 0;
    float printable_width_pt = 0;
    float printable_height_pt = 0;
    std::int32_t dpi_x = 0;
    std::int32_t dpi_y = 0;
};

struct DeviceRule {
    std::int32_t x1 = 0;
    std::int32_t x2 = 0;
    std::int32_t y = 0;

    bool operator==(const DeviceRule&) const = default;
};

struct DevicePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    bool operator==(const DevicePoint&) const = default;
};

// One entry per rule and per text of the page, in the page's order; the i-th origin belongs to
// the i-th text.
struct DevicePage {
    std::vector<DeviceRule> rules;
    std::vector<DevicePoint> text_origins;
};

documents::PrintResult<DeviceRule> map_rule_to_device(const documents::LayoutRule& rule,
                                                      const DeviceGeometry& geometry);
documents::PrintResult<DevicePoint> map_point_to_device(float x_pt, float y_pt,
                                                        const DeviceGeometry& geometry);
// The text origins of a page's lines, and its rules, in order; the first one outside the
// printable area fails the whole list.
documents::PrintResult<std::vector<DevicePoint>> map_points_to_device(
    const std::vector<documents::LayoutText>& lines, const DeviceGeometry& geometry);
documents::PrintResult<std::vector<DeviceRule>> map_points_to_device_checked(
    const std::vector<documents::LayoutRule>& rules, const DeviceGeometry& geometry);
documents::PrintResult<DevicePage> map_page_to_device(const documents::LayoutPage& page,
                                                      const DeviceGeometry& geometry);
documents::PrintResult<std::vector<DevicePage>> map_pages_to_device(
    const std::vector<documents::LayoutPage>& pages, const DeviceGeometry& geometry);

// Every text (its measured width and 1.3 times its size) and every rule must lie within the
// printable area widened by half a pixel; the first offence names its page, counted from 1.
documents::PrintStatus check_drawable_area(const std::vector<documents::LayoutPage>& pages,
                                           const documents::TextMeasurer& measurer,
                                           const DeviceGeometry& geometry);

}  // namespace tavoline::records
