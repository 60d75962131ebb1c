// The submission worker: its time limit, a worker that dies, the busy printer set, and the checks
// made before a printer is touched.

#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "printing/fake_print_system.h"
#include "printing/print_worker.h"
#include "printing/printer_availability.h"

namespace tavoline {
namespace {

using namespace std::chrono_literals;
using documents::testing::sample_bill;
using documents::testing::sample_tags;

// Reduces a submission to one string so each test compares a single value: an error becomes its
// print error message, and a success becomes "uncertain " or "submitted " followed by the print
// system's job id.
std::string ending(const PrintSubmission& result) {
    if (!result) return documents::print_error_message(result.error());
    return (result->uncertain ? "uncertain " : "submitted ") + result->os_job_id;
}

// Each request here carries one sample bill, so the time limit and the busy check depend only on
// the printer name.
PrintRequest bill_for(const std::string& printer) {
    return {printer, {sample_bill()}};
}

TEST(PrintWorker, APassedLimitIsUncertainAndTheAbandonedWorkerKeepsItsPrinter) {
    auto system = std::make_shared<testing::FakePrintSystem>();
    system->add_printer("Counter A5 timeout");
    system->hold = true;
    // With hold set, the fake keeps the open from finishing, so the 5ms limit passes first and the
    // result is uncertain rather than a failure.
    auto late = run_print_submission(5ms, bill_for("Counter A5 timeout"), system);
    EXPECT_EQ(ending(late),
              "Print submission is uncertain: The print system did not answer in time. Check the "
              "printer queue before retrying.");
    // The first worker still prints: a second submission must not send another copy.
    system->wait_for_opened(1);
    auto second = run_print_submission(2s, bill_for("Counter A5 timeout"), system);
    EXPECT_EQ(ending(second),
              "Printer unavailable: Counter A5 timeout: the previous print to this printer is "
              "still running");
    // One open in total shows the refused submission never reached the device.
    EXPECT_EQ(system->opened_count(), 1u);

    // The abandoned worker finishes only after release and on its own thread, so the loop polls up
    // to 200 times, 5ms apart, until the printer is no longer marked busy.
    system->release();
    // Once the abandoned worker ends, the printer is free again.
    for (int i = 0; i < 200; ++i) {
        auto again = run_print_submission(2s, bill_for("Counter A5 timeout"), system);
        if (again) {
            // "41" is the job id the fake reports for a completed submission.
            EXPECT_EQ(ending(again), "submitted 41");
            return;
        }
        std::this_thread::sleep_for(5ms);
    }
    ADD_FAILURE() << "the printer was never released";
}

TEST(PrintWorker, AWorkerThatDiesIsUncertainAndReleasesItsPrinter) {
    auto system = std::make_shared<testing::FakePrintSystem>();
    system->add_printer("Counter A5 crash");
    // An exception while opening ends the worker; the second submission after clearing the flag
    // proves the printer was taken off the busy set rather than left held.
    system->throw_on_open = true;
    EXPECT_EQ(ending(run_print_submission(2s, bill_for("Counter A5 crash"), system)),
              "Print submission is uncertain: The print worker stopped unexpectedly. Check the "
              "printer queue before retrying.");
    system->throw_on_open = false;
    EXPECT_EQ(ending(run_print_submission(2s, bill_for("Counter A5 crash"), system)),
              "submitted 41");
}

TEST(PrintWorker, TwoSubmissionsToOnePrinterReachTheDeviceOnce) {
    auto system = std::make_shared<testing::FakePrintSystem>();
    system->add_printer("Counter A5 pair");
    system->hold = true;
    // The first submission runs on another thread so this thread can submit while the first is
    // still held open.
    auto first = std::async(std::launch::async, [&] {
        return run_print_submission(10s, bill_for("Counter A5 pair"), system);
    });
    system->wait_for_opened(1);
    auto second = run_print_submission(10s, bill_for("Counter A5 pair"), system);
    system->release();
    // Release must come before get(), or the held first submission would wait its full 10s limit.
    EXPECT_EQ(ending(first.get()), "submitted 41");
    EXPECT_EQ(ending(second),
              "Printer unavailable: Counter A5 pair: the previous print to this printer is still "
              "running");
    EXPECT_EQ(system->opened_count(), 1u);
}

TEST(PrintWorker, ChecksTheDocumentAndThePrinterBeforePrinting) {
    auto system = std::make_shared<testing::FakePrintSystem>();
    system->add_printer("Tags");
    system->add_printer("Paused", false);
    auto broken = sample_bill();
    // A blank order number makes the document invalid; the list error set next checks that
    // validation runs before the printer list is read.
    broken.order_number = " ";
    system->list_error = "the print system could not list printers: refused";
    // the document is refused before the list is read
    auto invalid = run_print_submission(2s, {"Tags", {broken}}, system);
    ASSERT_FALSE(invalid);
    EXPECT_EQ(invalid.error().kind, documents::PrintErrorKind::invalid_request);
    EXPECT_EQ(ending(run_print_submission(2s, bill_for("Tags"), system)),
              "Print adapter failed: the print system could not list printers: refused");
    system->list_error.reset();
    // Lower-case "tags" does not find the printer added as "Tags", so the name is matched exactly.
    EXPECT_EQ(ending(run_print_submission(2s, bill_for("tags"), system)),
              "Printer unavailable: tags");
    EXPECT_EQ(ending(run_print_submission(2s, bill_for("Paused"), system)),
              "Printer unavailable: Paused");
    // None of the refused requests opened a printer.
    EXPECT_EQ(system->opened_count(), 0u);
}

TEST(PrintWorker, TimeLimitsGrowWithTheTags) {
    // The expected values fit a 120s base plus 4s per tag, capped at 1800s: 10 tags give
    // 120+40=160, 419 give 1796, and 420 reach the cap.
    EXPECT_EQ(print_time_limit({sample_bill()}), 120s);
    EXPECT_EQ(print_time_limit({sample_tags(10)}), 160s);
    EXPECT_EQ(print_time_limit({sample_tags(419)}), 1796s);
    EXPECT_EQ(print_time_limit({sample_tags(420)}), 1800s);
    EXPECT_EQ(print_time_limit({sample_tags(500)}), 1800s);
}

TEST(PrinterAvailability, StoppedRefusingOrTroubledQueuesAreUnavailable) {
    struct Case {
        const char* state;
        const char* accepting;
        const char* reasons;
        bool available;
    };
    // Empty fields count as available. The cases show reasons are matched per comma-separated
    // entry, with or without a space. Entries ending in "-report" or "-warning" pass, except
    // "offline-report", which is refused.
    const Case cases[] = {
        {"3", "true", "none", true},
        {"4", "true", "none", true},  // busy printing
        {"", "", "", true},
        {"3", "true", "toner-low-report", true},
        {"3", "true", "media-empty-warning", true},
        {"5", "true", "none", false},  // stopped
        {"3", "false", "none", false},
        {"3", "true", "paused", false},
        {"3", "true", "none,media-jam", false},
        {"3", "true", "media-empty", false},
        {"3", "true", "media-needed", false},
        {"3", "true", "door-open", false},
        {"3", "true", "cover-open", false},
        {"3", "true", "offline", false},
        {"3", "true", "offline-report", false},
        {"3", "true", "shutdown", false},
        {"3", "true", "marker-supply-empty-error", false},
        {"4", "true", "connecting-to-device, input-tray-missing-error", false},
    };
    for (const auto& c : cases) {
        // The streamed inputs name the failing case in the test output.
        EXPECT_EQ(printer_is_available(c.state, c.accepting, c.reasons), c.available)
            << c.state << " " << c.accepting << " " << c.reasons;
    }
}

}  // namespace
}  // namespace tavoline
