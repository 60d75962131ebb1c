/*
 * Puts one print document on paper through a PrintDevice. Device pixels become page points, so
 * layout and checks work in points. How far the job got decides whether a failure is a plain
 * PrintError or an uncertain outcome that carries the job number.
 */
#include "printing/print_adapter.h"

#include <cmath>

#include "documents/bill_layout.h"
#include "documents/print_text.h"
#include "documents/tag_layout.h"

namespace tavoline {
namespace {

using documents::PrintError;
using documents::PrintErrorKind;

constexpr const char* kInconsistentPage =
    "the printer driver reported inconsistent physical and printable page dimensions";
constexpr const char* kTagStripRefused =
    "the TSC driver did not accept the requested 50 mm tag strip dimensions";

// Rejects negative offsets and any non-positive resolution or size. Sums are widened to 64 bits so
// they cannot overflow. Example: a printable width of 1000 at offset 50 on a physical width of
// 1040 fails, since 1050 > 1040.
bool consistent(const DeviceCapabilities& c) {
    if (c.offset_x < 0 || c.offset_y < 0) return false;
    if (c.dpi_x <= 0 || c.dpi_y <= 0 || c.physical_width <= 0 || c.physical_height <= 0 ||
        c.printable_width <= 0 || c.printable_height <= 0) {
        return false;
    }
    return static_cast<std::int64_t>(c.printable_width) + c.offset_x <= c.physical_width &&
           static_cast<std::int64_t>(c.printable_height) + c.offset_y <= c.physical_height;
}

// Callers reach this only after consistent has ruled out a zero dpi.
float to_points(std::int32_t pixels, std::int32_t dpi) {
    return static_cast<float>(pixels) * 72.0f / static_cast<float>(dpi);
}

// Ends a started document after a drawing failure: before any page was finished nothing can have
// reached the printer; from then on, or when the failure was a page end, some paper may exist.
PrintSubmission abort_print_document(PrintDevice& device, std::int32_t job_number,
                                     const std::string& message, std::size_t pages_sent,
                                     std::size_t page_count, bool at_page_end) {
    device.abort_document();
    // Example: a failing first draw_rule gives pages_sent 0 and a plain error. A failing first
    // end_page, or any failure after page 1, gives an uncertain outcome such as "after 1 of 3
    // pages were sent".
    if (pages_sent == 0 && !at_page_end) return documents::adapter_failed(message);
    return PrintOutcome{format_print_job_id(job_number),
                        message + " after " + std::to_string(pages_sent) + " of " +
                            std::to_string(page_count) + " pages were sent",
                        true};
}

}  // namespace

std::string print_document_name(const documents::PrintDocument& document) {
    if (const auto* bill = std::get_if<documents::BillDocument>(&document.document)) {
        return "Laundry bill " + documents::normalize_print_line(bill->order_number);
    }
    // Anything that is not a bill is read as a tag document; std::get throws if the variant holds
    // another alternative.
    const auto& tags = std::get<documents::TagDocument>(document.document);
    return "Laundry tags " + documents::normalize_print_line(tags.order_number);
}

PrintSubmission print_document(PrintSystem& system, const std::string& printer,
                               const documents::PrintDocument& document) {
    auto device = system.open_device(printer);
    if (!device) return std::move(device).error();
    return print_document_on_device(**device, document);
}

PrintSubmission print_document_on_device(PrintDevice& device,
                                         const documents::PrintDocument& document) {
    // Paper first: a tag strip's length comes from its pieces.
    PaperRequest paper;
    // Only tag documents set a strip length; a bill keeps the default request, with tag_strip
    // false.
    if (const auto* tags = std::get_if<documents::TagDocument>(&document.document)) {
        auto length = documents::tag_strip_length(*tags);
        if (!length) return std::move(length).error();
        paper.tag_strip = true;
        paper.strip_length_tenths = *length;
    }
    auto prepared = device.prepare(paper);
    if (!prepared) return std::move(prepared).error();
    const DeviceCapabilities caps = *prepared;
    // Checked before the geometry is built, since to_points divides by the dpi.
    if (!consistent(caps)) return documents::adapter_failed(kInconsistentPage);

    records::DeviceGeometry geometry{to_points(caps.offset_x, caps.dpi_x),
                                     to_points(caps.offset_y, caps.dpi_y),
                                     to_points(caps.printable_width, caps.dpi_x),
                                     to_points(caps.printable_height, caps.dpi_y),
                                     caps.dpi_x,
                                     caps.dpi_y};

    float page_width = documents::kA5LandscapeWidthPt;
    float page_height = documents::kA5LandscapeHeightPt;
    if (paper.tag_strip) {
        // The strip must be what was asked for within one device pixel, or the tags would be cut
        // in the wrong places.
        float strip_length_pt = static_cast<float>(paper.strip_length_tenths) * 72.0f / 254.0f;
        float pixel_x = 72.0f / static_cast<float>(caps.dpi_x);
        float pixel_y = 72.0f / static_cast<float>(caps.dpi_y);
        // The tolerance is one device pixel per axis, 72 / dpi points; at 203 dpi that is about
        // 0.355 pt.
        if (std::fabs(to_points(caps.physical_width, caps.dpi_x) - kTagStripWidthPoints) >
                pixel_x ||
            std::fabs(to_points(caps.physical_height, caps.dpi_y) - strip_length_pt) > pixel_y) {
            return documents::adapter_failed(kTagStripRefused);
        }
        page_width = kTagStripWidthPoints;
        page_height = strip_length_pt;
    }

    // The measurer is asked for only after prepare. Layout widths then match what draw_text draws.
    const auto& measurer = device.measurer();
    auto pages = documents::layout_print_document(document, page_width, page_height, measurer);
    if (!pages) return std::move(pages).error();
    // The area check and the mapping both cover every page before start_document, so an offending
    // page leaves no job in the print system.
    if (auto fits = records::check_drawable_area(*pages, measurer, geometry); !fits) {
        return std::move(fits).error();
    }
    // Every page is placed before the document starts, so one that cannot be placed prints
    // nothing at all.
    auto device_pages = records::map_pages_to_device(*pages, geometry);
    if (!device_pages) return std::move(device_pages).error();

    auto job_number = device.start_document(print_document_name(document));
    // No document was started, so nothing is aborted.
    if (!job_number) return documents::adapter_failed("The print system rejected the document.");

    const std::size_t page_count = pages->size();
    std::size_t pages_sent = 0;
    // On each page, rules are drawn before texts. Each text's origin comes from the mapped page at
    // the same index as its line.
    for (std::size_t p = 0; p < page_count; ++p) {
        const auto& page = (*pages)[p];
        const auto& mapped = (*device_pages)[p];
        if (!device.start_page()) {
            return abort_print_document(device, *job_number,
                                        "The print system could not start a page", pages_sent,
                                        page_count, false);
        }
        for (const auto& rule : mapped.rules) {
            if (!device.draw_rule(rule)) {
                return abort_print_document(device, *job_number,
                                            "The print system could not draw a bill rule",
                                            pages_sent, page_count, false);
            }
        }
        for (std::size_t i = 0; i < page.lines.size(); ++i) {
            if (!device.draw_text(page.lines[i], mapped.text_origins[i])) {
                return abort_print_document(device, *job_number,
                                            "The print system could not draw a line of text",
                                            pages_sent, page_count, false);
            }
        }
        // at_page_end is true only here: a page whose end failed may already have reached the
        // printer.
        if (!device.end_page()) {
            return abort_print_document(device, *job_number,
                                        "The print system could not finish a page", pages_sent,
                                        page_count, true);
        }
        // Counted only after end_page succeeds, so pages_sent is the number of whole pages handed
        // over.
        ++pages_sent;
    }

    switch (device.end_document()) {
        case DocumentEnd::accepted:
            return PrintOutcome{format_print_job_id(*job_number), std::nullopt, false};
        case DocumentEnd::not_sent:
            // The document never left the program: as clean as a refused start.
            return documents::adapter_failed("The print system rejected the document.");
        case DocumentEnd::status_lost:
            // Leads to the uncertain outcome below, which keeps the job number.
            break;
    }
    return PrintOutcome{format_print_job_id(*job_number),
                        "The print system status was lost after document submission", true};
}

}  // namespace tavoline
