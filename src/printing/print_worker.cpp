#include "printing/print_worker.h"

#include <pthread.h>

#include <algorithm>
#include <future>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "documents/document_validation.h"
#include "printing/print_adapter.h"

namespace tavoline {
namespace {

// The printers a worker thread is printing on, for the whole process. Never destroyed: an
// abandoned worker may still remove its printer while the program exits.
struct BusyPrinters {
    std::mutex mutex;  // guards `printers`, held only to insert or erase one name
    std::set<std::string> printers;
};

BusyPrinters& busy_printers() {
    static auto* busy = new BusyPrinters;
    return *busy;
}

// Takes the printer for this submission; false when another submission holds it.
bool take_printer(const std::string& printer) {
    auto& busy = busy_printers();
    std::lock_guard lock(busy.mutex);
    return busy.printers.insert(printer).second;
}

void release_printer(const std::string& printer) {
    auto& busy = busy_printers();
    std::lock_guard lock(busy.mutex);
    busy.printers.erase(printer);
}

struct PrinterHold {
    explicit PrinterHold(std::string name) : printer(std::move(name)) {}
    ~PrinterHold() { release_printer(printer); }
    PrinterHold(const PrinterHold&) = delete;
    PrinterHold& operator=(const PrinterHold&) = delete;
    std::string printer;
};

documents::PrintError printer_unavailable(std::string message) {
    return {documents::PrintErrorKind::printer_unavailable, std::move(message)};
}

// The body of each "print-submit" thread. A failure that unwinds leaves the promise unfulfilled,
// which the waiting caller tells apart from a passed time limit.
void print_submit_thread_main(std::promise<PrintSubmission> result, PrintRequest request,
                              std::shared_ptr<PrintSystem> system) {
    pthread_setname_np(pthread_self(), "print-submit");
    try {
        auto submission = submit_print_job(*system, request);
        result.set_value(std::move(submission));
    } catch (...) {
        // Nothing is sent; the caller reads the broken promise as a stopped worker.
    }
}

}  // namespace

PrintSubmission submit_print_job(PrintSystem& system, const PrintRequest& request) {
    if (auto valid = documents::validate_print_document(request.document); !valid) {
        return std::move(valid).error();
    }
    auto printers = system.enumerate_printers();
    if (!printers) return std::move(printers).error();
    auto found = std::find_if(printers->begin(), printers->end(), [&](const auto& printer) {
        return printer.id == request.printer_id;
    });
    if (found == printers->end() || !found->is_available) {
        return printer_unavailable(request.printer_id);
    }
    if (!take_printer(request.printer_id)) {
        return printer_unavailable(request.printer_id +
                                   ": the previous print to this printer is still running");
    }
    PrinterHold hold(request.printer_id);
    return print_document(system, found->name, request.document);
}

PrintSubmission run_print_submission(std::chrono::nanoseconds limit, PrintRequest request,
                                     std::shared_ptr<PrintSystem> system) {
    std::promise<PrintSubmission> promise;
    auto result = promise.get_future();
    try {
        std::thread(print_submit_thread_main, std::move(promise), std::move(request),
                    std::move(system))
            .detach();
    } catch (const std::system_error& error) {
        return documents::adapter_failed(std::string("could not start the print worker: ") +
                                         error.what());
    }
    if (result.wait_for(limit) != std::future_status::ready) {
        return documents::PrintError{documents::PrintErrorKind::uncertain, kPrintTimedOutText};
    }
    try {
        return result.get();
    } catch (const std::future_error&) {
        return documents::PrintError{documents::PrintErrorKind::uncertain, kPrintWorkerStoppedText};
    }
}

std::chrono::seconds print_time_limit(const documents::PrintDocument& document) {
    const auto* tags = std::get_if<documents::TagDocument>(&document.document);
    if (!tags) return std::chrono::seconds(120);
    auto pieces = static_cast<std::int64_t>(tags->pieces.size());
    return std::chrono::seconds(std::min<std::int64_t>(120 + 4 * pieces, 1800));
}

}  // namespace tavoline
