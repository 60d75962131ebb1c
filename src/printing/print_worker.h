#pragma once
// One print submission on a thread of its own, waited for no longer than a time limit. A driver
// may block for ever, so the caller gives up at the limit and the thread is abandoned, never
// stopped: it keeps its printer in the busy set until it ends, and every submission to that
// printer meanwhile fails at once instead of sending a second copy.

#include <chrono>
#include <memory>
#include <string>

#include "documents/print_documents.h"
#include "printing/print_device.h"
#include "printing/print_outcome.h"

namespace tavoline {

struct PrintRequest {
    std::string printer_id;
    documents::PrintDocument document;
};

inline constexpr const char* kPrintTimedOutText =
    "The print system did not answer in time. Check the printer queue before retrying.";
inline constexpr const char* kPrintWorkerStoppedText =
    "The print worker stopped unexpectedly. Check the printer queue before retrying.";

// Blocks for at most `limit`; never throws. The system is kept alive by the worker thread.
PrintSubmission run_print_submission(std::chrono::nanoseconds limit, PrintRequest request,
                                     std::shared_ptr<PrintSystem> system);

// The whole submission on the worker thread: the document's rules, the printer list, the busy
// set, the adapter.
PrintSubmission submit_print_job(PrintSystem& system, const PrintRequest& request);

// 120 s for a bill; a tag batch 120 s and 4 s a piece, at most 1800 s.
std::chrono::seconds print_time_limit(const documents::PrintDocument& document);

}  // namespace tavoline
