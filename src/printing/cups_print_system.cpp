/*
 * Connects the print code to CUPS. enumerate_printers lists local queues with their availability,
 * and open_device returns a CupsDevice that owns the queue's CUPS destination and info. The device
 * expects this order: prepare chooses media and geometry and opens an in-memory PDF surface,
 * start_document creates the CUPS job, pages are drawn with cairo and Pango, and end_document
 * finishes the PDF and sends it as one document. Measuring and drawing share one cairo context, so
 * measured widths are the drawn widths.
 */
#include "printing/cups_print_system.h"

#include <cairo-pdf.h>
#include <cups/cups.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "documents/bill_layout.h"
#include "printing/printer_availability.h"

namespace tavoline {
namespace {

using documents::PrintError;
using documents::PrintErrorKind;

// Used when the queue reports no usable default resolution.
constexpr std::int32_t kFallbackDpi = 300;
// Milliseconds print_service_trouble waits when checking whether the CUPS server can be reached.
constexpr int kReachWaitMs = 3000;

// Empty when the destination lacks the option.
std::string option_text(const cups_dest_t& dest, const char* name) {
    const char* value = cupsGetOption(name, dest.num_options, dest.options);
    return value ? value : "";
}

struct EnumeratedPrinters {
    std::vector<records::PrinterInfo> printers;
};

// Returning 1 tells cupsEnumDests to go on. Removed entries, instances and nameless destinations
// are skipped. The queue name serves as both id and display name.
int collect_printer(void* data, unsigned flags, cups_dest_t* dest) {
    if ((flags & CUPS_DEST_FLAGS_REMOVED) || dest->instance || !dest->name || !*dest->name) {
        return 1;
    }
    auto& list = static_cast<EnumeratedPrinters*>(data)->printers;
    records::PrinterInfo info;
    info.id = dest->name;
    info.name = dest->name;
    info.is_default = dest->is_default != 0;
    info.is_available = printer_is_available(option_text(*dest, "printer-state"),
                                             option_text(*dest, "printer-is-accepting-jobs"),
                                             option_text(*dest, "printer-state-reasons"));
    list.push_back(std::move(info));
    return 1;
}

// Why a call to the print system failed, in words the shop can act on. CUPS hands on the socket's
// error text for a server it cannot reach or that stopped answering ("Bad file descriptor",
// "Success"), so whether anything listens is asked again here, with a short wait of our own.
std::string print_service_trouble() {
    // The last CUPS status and text are taken before the reachability check runs.
    const ipp_status_t status = cupsLastError();
    std::string said = cupsLastErrorString() ? cupsLastErrorString() : "";
    http_t* http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                kReachWaitMs, nullptr);
    // No connection within kReachWaitMs means nothing is listening.
    if (!http) return "the printing service (CUPS) is not running on this computer";
    httpClose(http);
    if (status == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE || status == IPP_STATUS_ERROR_INTERNAL ||
        said.empty()) {
        return "the printing service (CUPS) did not answer";
    }
    return said;
}

// Converts hundredths of a millimetre to pixels, rounding to nearest: 14800 (148 mm) at 300 dpi is
// 14800 × 300 / 2540 = 1748.03, so 1748.
std::int32_t hundredths_mm_to_pixels(int hundredths, std::int32_t dpi) {
    return static_cast<std::int32_t>(std::lround(hundredths * static_cast<double>(dpi) / 2540.0));
}

// Pango layouts on the PDF's own cairo context, in points: what is measured is what is drawn.
class PangoMeasurer final : public documents::TextMeasurer {
  public:
    // The cairo context is borrowed; the device that created it destroys it.
    explicit PangoMeasurer(cairo_t* cr) : cr_(cr) {}

    // The caller owns the returned layout and must unref it. A resolution of 72 and an absolute
    // font size make one unit of size_pt one PDF point.
    PangoLayout* layout(std::string_view text, float size_pt, bool bold) const {
        PangoLayout* layout = pango_cairo_create_layout(cr_);
        pango_cairo_context_set_resolution(pango_layout_get_context(layout), 72.0);
        pango_layout_context_changed(layout);
        PangoFontDescription* font = pango_font_description_from_string(kPrintFontFamilies);
        pango_font_description_set_absolute_size(font, static_cast<double>(size_pt) * PANGO_SCALE);
        pango_font_description_set_weight(font, bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_layout_set_font_description(layout, font);
        pango_font_description_free(font);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        return layout;
    }

    float measure(std::string_view text, float size_pt, bool bold) const override {
        // Without a context or with a non-finite or non-positive size, the measure is the largest
        // float.
        if (!cr_ || !std::isfinite(size_pt) || size_pt <= 0) {
            return std::numeric_limits<float>::max();
        }
        PangoLayout* measured = layout(text, size_pt, bold);
        PangoRectangle logical{};
        pango_layout_get_extents(measured, nullptr, &logical);
        g_object_unref(measured);
        // Logical extents come in Pango units; dividing by PANGO_SCALE gives points.
        return static_cast<float>(logical.width) / PANGO_SCALE;
    }

  private:
    cairo_t* cr_;
};

// Owns the destination and its info and frees both on destruction. A job created but not yet
// handed its data is cancelled there too.
class CupsDevice final : public PrintDevice {
  public:
    CupsDevice(cups_dest_t* dest, cups_dinfo_t* info) : dest_(dest), info_(info) {}
    ~CupsDevice() override {
        if (started_) abort_document();
        if (cr_) cairo_destroy(cr_);
        if (surface_) cairo_surface_destroy(surface_);
        cupsFreeDestInfo(info_);
        cupsFreeDests(1, dest_);
    }

    // A tag strip is requested at 5000 hundredths of a millimetre (50 mm) wide and
    // strip_length_tenths × 10 long, so 400 tenths gives 4000. A bill asks for the named A5 media.
    documents::PrintResult<DeviceCapabilities> prepare(const PaperRequest& paper) override {
        cups_size_t size{};
        int found = paper.tag_strip ? cupsGetDestMediaBySize(CUPS_HTTP_DEFAULT, dest_, info_, 5000,
                                                             paper.strip_length_tenths * 10,
                                                             CUPS_MEDIA_FLAGS_DEFAULT, &size)
                                    : cupsGetDestMediaByName(CUPS_HTTP_DEFAULT, dest_, info_,
                                                             "iso_a5_148x210mm",
                                                             CUPS_MEDIA_FLAGS_DEFAULT, &size);
        // A strip size the queue does not list may still fit its custom range.
        if (!found && paper.tag_strip) {
            found = custom_strip(5000, paper.strip_length_tenths * 10, size);
        }
        if (!found) {
            return documents::adapter_failed(
                "the printer driver refused the requested paper size or orientation");
        }
        media_ = size.media;
        std::int32_t dpi = default_resolution();
        // A bill lies across the A5 sheet: its width is the sheet's length.
        int width = size.width, length = size.length;
        int left = size.left, top = size.top, right = size.right, bottom = size.bottom;
        if (!paper.tag_strip) {
            std::swap(width, length);
            left = size.bottom;
            top = size.left;
            right = size.top;
            bottom = size.right;
            landscape_ = true;
        }
        DeviceCapabilities caps;
        caps.dpi_x = caps.dpi_y = dpi;
        caps.physical_width = hundredths_mm_to_pixels(width, dpi);
        caps.physical_height = hundredths_mm_to_pixels(length, dpi);
        caps.offset_x = hundredths_mm_to_pixels(left, dpi);
        caps.offset_y = hundredths_mm_to_pixels(top, dpi);
        caps.printable_width =
            caps.physical_width - caps.offset_x - hundredths_mm_to_pixels(right, dpi);
        caps.printable_height =
            caps.physical_height - caps.offset_y - hundredths_mm_to_pixels(bottom, dpi);
        caps_ = caps;

        // A bill's sheet is A5 exactly, whatever rounding the queue's media size carries.
        page_width_pt_ = paper.tag_strip ? width * 72.0 / 2540.0 : documents::kA5LandscapeWidthPt;
        page_height_pt_ =
            paper.tag_strip ? length * 72.0 / 2540.0 : documents::kA5LandscapeHeightPt;
        // append_pdf collects the PDF into pdf_; nothing reaches CUPS until end_document.
        surface_ =
            cairo_pdf_surface_create_for_stream(append_pdf, &pdf_, page_width_pt_, page_height_pt_);
        cr_ = cairo_create(surface_);
        if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
            return PrintError{
                PrintErrorKind::printer_unavailable,
                std::string("could not create a printer device context for ") + dest_->name};
        }
        // The measurer is rebuilt on the new context, so measuring and drawing use the same one.
        measurer_ = PangoMeasurer(cr_);
        return caps;
    }

    const documents::TextMeasurer& measurer() const override { return measurer_; }

    // Any status above IPP_STATUS_OK_CONFLICTING, or a job id that is not positive, gives no job.
    // In IPP, "4" for orientation-requested means landscape.
    std::optional<std::int32_t> start_document(const std::string& name) override {
        name_ = name;
        cups_option_t* options = nullptr;
        int count = cupsAddOption("media", media_.c_str(), 0, &options);
        if (landscape_) count = cupsAddOption("orientation-requested", "4", count, &options);
        int job = 0;
        ipp_status_t status =
            cupsCreateDestJob(CUPS_HTTP_DEFAULT, dest_, info_, &job, name.c_str(), count, options);
        cupsFreeOptions(count, options);
        if (status > IPP_STATUS_OK_CONFLICTING || job <= 0) return std::nullopt;
        job_ = job;
        started_ = true;
        return job;
    }

    // cairo starts pages implicitly, so this only checks that the context has not failed.
    bool start_page() override { return cairo_status(cr_) == CAIRO_STATUS_SUCCESS; }

    bool draw_rule(const records::DeviceRule& rule) override {
        // The line is one device pixel wide in points. Moving down half of it makes the stroke
        // fill the pixel row from rule.y down, not straddle it.
        double pixel = 72.0 / caps_.dpi_y;
        double y = y_points(rule.y) + pixel / 2;
        cairo_set_line_width(cr_, pixel);
        cairo_move_to(cr_, x_points(rule.x1), y);
        cairo_line_to(cr_, x_points(rule.x2), y);
        cairo_stroke(cr_);
        return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    }

    // The layout's top-left corner is placed at the origin.
    bool draw_text(const documents::LayoutText& text, records::DevicePoint origin) override {
        PangoLayout* layout = measurer_.layout(text.text, text.size_pt, text.bold);
        cairo_move_to(cr_, x_points(origin.x), y_points(origin.y));
        pango_cairo_show_layout(cr_, layout);
        g_object_unref(layout);
        return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    }

    bool end_page() override {
        cairo_show_page(cr_);
        return cairo_status(cr_) == CAIRO_STATUS_SUCCESS;
    }

    // Finishing the surface flushes the whole PDF into pdf_. not_sent means nothing reached CUPS
    // and the job was cancelled. status_lost means data may have arrived but the outcome is
    // unknown. accepted means CUPS took the whole document.
    DocumentEnd end_document() override {
        cairo_surface_finish(surface_);
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS || pdf_.empty()) {
            abort_document();
            return DocumentEnd::not_sent;
        }
        if (cupsStartDestDocument(CUPS_HTTP_DEFAULT, dest_, info_, job_, name_.c_str(),
                                  CUPS_FORMAT_PDF, 0, nullptr, 1) != HTTP_STATUS_CONTINUE) {
            abort_document();
            return DocumentEnd::not_sent;
        }
        // Once data may be queued, abort_document and the destructor no longer cancel the job.
        started_ = false;  // from here some of it may have reached the print system
        if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf_.data(), pdf_.size()) !=
            HTTP_STATUS_CONTINUE) {
            (void)cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest_, info_);
            return DocumentEnd::status_lost;
        }
        if (cupsFinishDestDocument(CUPS_HTTP_DEFAULT, dest_, info_) > IPP_STATUS_OK_CONFLICTING) {
            return DocumentEnd::status_lost;
        }
        return DocumentEnd::accepted;
    }

    // Cancels only a job that is created but has no data yet; calling it again does nothing.
    void abort_document() override {
        if (started_) (void)cupsCancelDestJob(CUPS_HTTP_DEFAULT, dest_, job_);
        started_ = false;
    }

  private:
    // The closure is pdf_; every chunk cairo writes is appended to it.
    static cairo_status_t append_pdf(void* closure, const unsigned char* data, unsigned length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    }

    // A strip within the custom range the queue lists ("custom_min_…", "custom_max_…") when the
    // print system finds no listed size for it; label printers print to the edge.
    bool custom_strip(int width, int length, cups_size_t& size) {
        // The queue's supported media values, searched for its custom range.
        ipp_attribute_t* media = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest_, info_, "media");
        if (!media) return false;
        // pwgMediaForPWG answers custom names in one buffer per thread: copy at once.
        std::optional<std::pair<int, int>> smallest, largest;
        for (int i = 0; i < ippGetCount(media); ++i) {
            const char* name = ippGetString(media, i, nullptr);
            std::string_view text = name ? name : "";
            // Only names beginning "custom_m" are parsed, and each result is copied into a pair at
            // once.
            pwg_media_t* found = text.starts_with("custom_m") ? pwgMediaForPWG(name) : nullptr;
            if (!found) continue;
            if (text.starts_with("custom_min_")) smallest = {found->width, found->length};
            if (text.starts_with("custom_max_")) largest = {found->width, found->length};
        }
        // Both bounds must be listed, and the strip must fall within them, ends included.
        if (!smallest || !largest || width < smallest->first || width > largest->first ||
            length < smallest->second || length > largest->second) {
            return false;
        }
        size = cups_size_t{};
        // The margins stay zero from the reset above, so the strip has no unprintable border.
        if (!pwgFormatSizeName(size.media, sizeof size.media, "custom", nullptr, width, length,
                               nullptr)) {
            return false;
        }
        size.width = width;
        size.length = length;
        return true;
    }

    // A resolution in dots per centimetre is converted to dpi: 118 × 2.54 = 299.72, so 300.
    std::int32_t default_resolution() {
        ipp_attribute_t* attr =
            cupsFindDestDefault(CUPS_HTTP_DEFAULT, dest_, info_, "printer-resolution");
        if (attr && ippGetValueTag(attr) == IPP_TAG_RESOLUTION) {
            int y = 0;
            ipp_res_t units{};
            int x = ippGetResolution(attr, 0, &y, &units);
            if (units == IPP_RES_PER_CM) x = static_cast<int>(std::lround(x * 2.54));
            if (x > 0) return x;
        }
        return kFallbackDpi;
    }

    // Device pixels count from the printable area's corner; the PDF page from the sheet's.
    double x_points(std::int32_t x) const { return (x + caps_.offset_x) * 72.0 / caps_.dpi_x; }
    double y_points(std::int32_t y) const { return (y + caps_.offset_y) * 72.0 / caps_.dpi_y; }

    cups_dest_t* dest_;
    cups_dinfo_t* info_;
    DeviceCapabilities caps_;
    std::string media_;
    bool landscape_ = false;
    double page_width_pt_ = 0;
    double page_height_pt_ = 0;
    std::string pdf_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
    PangoMeasurer measurer_{nullptr};
    std::string name_;
    int job_ = 0;
    bool started_ = false;
};

}  // namespace

documents::PrintResult<std::vector<records::PrinterInfo>> CupsPrintSystem::enumerate_printers() {
    EnumeratedPrinters found;
    // Local queues only: a printer the network merely advertises is not one the shop set up.
    int listed = cupsEnumDests(CUPS_DEST_FLAGS_NONE, 5000, nullptr, 0, CUPS_PRINTER_DISCOVERED,
                               collect_printer, &found);
    // An empty list from a server that did not answer is a failure, not "no printers".
    if ((!listed && cupsLastError() > IPP_STATUS_OK_CONFLICTING) ||
        (found.printers.empty() && cupsLastError() >= IPP_STATUS_ERROR_INTERNAL)) {
        return documents::adapter_failed("the print system could not list printers: " +
                                         print_service_trouble());
    }
    return std::move(found.printers);
}

documents::PrintResult<std::unique_ptr<PrintDevice>> CupsPrintSystem::open_device(
    const std::string& printer) {
    // A missing queue and an unreachable server both give null here, and print_service_trouble
    // tells them apart.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, printer.c_str(), nullptr);
    if (!dest) {
        return PrintError{PrintErrorKind::printer_unavailable,
                          "could not open printer settings: " + print_service_trouble()};
    }
    cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
    if (!info) {
        // The explanation is taken before the destination is freed.
        std::string why = print_service_trouble();
        cupsFreeDests(1, dest);
        return PrintError{PrintErrorKind::printer_unavailable,
                          "could not open printer settings: " + why};
    }
    // Ownership of dest and info passes to the device, which frees them when destroyed.
    return std::unique_ptr<PrintDevice>(std::make_unique<CupsDevice>(dest, info));
}

}  // namespace tavoline
