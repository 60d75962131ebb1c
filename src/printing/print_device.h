#pragma once
// The thin device beneath the print adapter: what the adapter needs of one printer for one
// document, no more. The adapter keeps the order of the steps, the checks and the rule that
// decides between a failed and an uncertain job; a device only carries out each step and says
// whether it worked. The CUPS device draws with cairo and Pango; tests use a fake.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "documents/layout_records.h"
#include "documents/print_error.h"
#include "documents/text_measurer.h"
#include "printing/device_mapping.h"
#include "printing/printer_records.h"
#include "support/result.h"

namespace tavoline {

// The paper a document needs: an A5 landscape sheet, or a 50 mm portrait strip this long.
struct PaperRequest {
    bool tag_strip = false;
    std::uint16_t strip_length_tenths = 0;  // tenths of a millimetre, tags only
};

// What the printer reports for the paper it agreed to, in device pixels.
struct DeviceCapabilities {
    std::int32_t dpi_x = 0;
    std::int32_t dpi_y = 0;
    std::int32_t physical_width = 0;
    std::int32_t physical_height = 0;
    std::int32_t offset_x = 0;  // printable area from the sheet's left edge
    std::int32_t offset_y = 0;
    std::int32_t printable_width = 0;
    std::int32_t printable_height = 0;
};

// How the last step of a document ended.
enum class DocumentEnd {
    accepted,     // the print system has the whole document
    not_sent,     // refused before any of it left the program
    status_lost,  // some or all of it was sent; what came of it is unknown
};

// One printer for one document, used on one thread. Positions are device pixels from the top-left
// corner of the printable area.
class PrintDevice {
  public:
    virtual ~PrintDevice() = default;

    // Asks for the paper and reports the page the printer agreed to. A refusal is a PrintError:
    // nothing has been sent.
    virtual documents::PrintResult<DeviceCapabilities> prepare(const PaperRequest& paper) = 0;
    // Measures with the same fonts that `draw_text` draws with; valid after `prepare`.
    virtual const documents::TextMeasurer& measurer() const = 0;

    // The print system's job number, or nothing when it refused the document.
    virtual std::optional<std::int32_t> start_document(const std::string& name) = 0;
    virtual bool start_page() = 0;
    virtual bool draw_rule(const records::DeviceRule& rule) = 0;
    virtual bool draw_text(const documents::LayoutText& text, records::DevicePoint origin) = 0;
    virtual bool end_page() = 0;
    virtual DocumentEnd end_document() = 0;
    // Withdraws a started document.
    virtual void abort_document() = 0;
};

// The printers of the machine and a device for one of them.
class PrintSystem {
  public:
    virtual ~PrintSystem() = default;

    // The printers in the print system's order. An unreachable print system is an AdapterFailed
    // error, never an empty list.
    virtual documents::PrintResult<std::vector<records::PrinterInfo>> enumerate_printers() = 0;
    // A device for the named printer; a printer that cannot be opened is PrinterUnavailable.
    virtual documents::PrintResult<std::unique_ptr<PrintDevice>> open_device(
        const std::string& printer) = 0;
};

// The print system the commands use: CUPS unless a test put another in its place. Kept alive by
// every submission that holds it, so a worker abandoned at its time limit never outlives it.
std::shared_ptr<PrintSystem> active_print_system();
void use_print_system(std::shared_ptr<PrintSystem> system);

}  // namespace tavoline
