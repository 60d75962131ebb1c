#pragma once
// One print document onto paper through a PrintDevice: paper, page checks, layout measured on the
// device, the drawable-area check and the device mapping of every page before anything is sent,
// then page after page. How far the document got decides its ending: a failure before a page was
// finished leaves nothing on paper and is a PrintError; a later one is an uncertain outcome that
// keeps the job number, so the shop can find the document in the print queue.

#include <string>

#include "documents/print_documents.h"
#include "printing/print_device.h"
#include "printing/print_outcome.h"

namespace tavoline {

inline constexpr float kTagStripWidthPoints = 141.73228f;

// Runs on the calling thread only; the caller makes sure no other submission uses the printer.
PrintSubmission print_document(PrintSystem& system, const std::string& printer,
                               const documents::PrintDocument& document);

// The same with the device already open; for the fake-device tests.
PrintSubmission print_document_on_device(PrintDevice& device,
                                         const documents::PrintDocument& document);

// "Laundry bill {}" or "Laundry tags {}" with the order number as one printed line.
std::string print_document_name(const documents::PrintDocument& document);

}  // namespace tavoline
