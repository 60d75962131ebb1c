#pragma once
// The print system of the machine: CUPS queues, drawn with cairo and Pango into one PDF held in
// memory and handed to CUPS only when the whole document is drawn.

#include "printing/print_device.h"

namespace tavoline {

// Fonts for every printed text; the Devanagari face carries the Marathi terms of the bill.
inline constexpr const char* kPrintFontFamilies = "Noto Sans, Noto Sans Devanagari";

class CupsPrintSystem final : public PrintSystem {
  public:
    documents::PrintResult<std::vector<records::PrinterInfo>> enumerate_printers() override;
    documents::PrintResult<std::unique_ptr<PrintDevice>> open_device(
        const std::string& printer) override;
};

}  // namespace tavoline
