// The print adapter above a fake device: the order of the steps, the page checks, and which
// failures leave a job cleanly failed and which make it uncertain.

#include <gtest/gtest.h>

#include "printing/fake_print_system.h"
#include "printing/print_adapter.h"

namespace tavoline {
namespace {

using documents::testing::sample_bill;
using documents::testing::sample_tags;
using testing::DeviceFault;
using testing::FakeDevice;

// Folds a submission into one comparable string: on failure "error: " plus the error's message,
// otherwise "submitted" or "uncertain" plus the OS job id, then ": message" when there is one. A
// plain success on a FakeDevice reads "submitted 41", because its start_document always returns
// 41.
std::string ending(const PrintSubmission& result) {
    if (!result) return "error: " + documents::print_error_message(result.error());
    std::string text = (result->uncertain ? "uncertain " : "submitted ") + result->os_job_id;
    if (result->message) text += ": " + *result->message;
    return text;
}

// Twenty-two items push the table onto a second page, so a fault can be placed on page 2 after
// page 1 has already been sent.
documents::PrintDocument two_page_bill() {
    return {sample_bill(22)};  // the item table continues on a second page
}

// Each case runs on a fresh device with one injected fault or one document ending. Refusing the
// document, starting page 1 or drawing a rule on page 1 gives a plain error. A failing end_page, a
// failure on page 2 of 2 and a lost status give "uncertain" with job id 41. "not_sent" is an error
// even though every page was drawn.
TEST(PrintAdapter, EachFailureIsFailedOrUncertainByHowFarTheDocumentGot) {
    struct Case {
        const char* what;
        documents::PrintDocument document;
        std::optional<DeviceFault> fault;
        DocumentEnd end;
        std::string expected;
    };
    // A DeviceFault with no page given, as for start_document, defaults to page 1.
    const Case cases[] = {
        {"accepted", {sample_bill()}, std::nullopt, DocumentEnd::accepted, "submitted 41"},
        {"start refused",
         {sample_bill()},
         DeviceFault{"start_document"},
         DocumentEnd::accepted,
         "error: Print adapter failed: The print system rejected the document."},
        {"start page fails on page 1",
         {sample_bill()},
         DeviceFault{"start_page", 1},
         DocumentEnd::accepted,
         "error: Print adapter failed: The print system could not start a page"},
        {"rule fails on page 1",
         {sample_bill()},
         DeviceFault{"draw_rule", 1},
         DocumentEnd::accepted,
         "error: Print adapter failed: The print system could not draw a bill rule"},
        {"end page fails on page 1 of 1",
         {sample_bill()},
         DeviceFault{"end_page", 1},
         DocumentEnd::accepted,
         "uncertain 41: The print system could not finish a page after 0 of 1 pages were sent"},
        {"text fails on page 2", two_page_bill(), DeviceFault{"draw_text", 2},
         DocumentEnd::accepted,
         "uncertain 41: The print system could not draw a line of text after 1 of 2 pages were "
         "sent"},
        {"finishing the document fails",
         {sample_bill()},
         std::nullopt,
         DocumentEnd::status_lost,
         "uncertain 41: The print system status was lost after document submission"},
        {"document never sent",
         {sample_bill()},
         std::nullopt,
         DocumentEnd::not_sent,
         "error: Print adapter failed: The print system rejected the document."},
    };
    // A new FakeDevice for every case, so its recorded calls and its page counter start empty.
    for (const auto& c : cases) {
        FakeDevice device;
        device.fault = c.fault;
        device.document_end = c.end;
        EXPECT_EQ(ending(print_document_on_device(device, c.document)), c.expected) << c.what;
        // abort_document is expected exactly when the fault is on a page step. A refused
        // start_document and both document-end outcomes must finish without "abort" in the calls.
        bool aborted =
            std::find(device.calls.begin(), device.calls.end(), "abort") != device.calls.end();
        bool page_fault = c.fault && c.fault->step != "start_document";
        EXPECT_EQ(aborted, page_fault) << c.what;
    }
}

// calls[0] is the paper request and calls[1] the named start_document. A bill asks for a sheet,
// while tags ask for a strip sized from their count.
TEST(PrintAdapter, NamesTheDocumentAndAsksForTheStripOfItsTags) {
    FakeDevice bill_device;
    ASSERT_TRUE(print_document_on_device(bill_device, {sample_bill()}));
    EXPECT_EQ(bill_device.calls.front(), "prepare bill");
    EXPECT_EQ(bill_device.calls[1], "start_document Laundry bill 202610170001");

    FakeDevice tag_device;
    ASSERT_TRUE(print_document_on_device(tag_device, {sample_tags(3)}));
    // three 30 mm tags and the 10 mm lead
    EXPECT_EQ(tag_device.calls.front(), "prepare tags 1000");
    // The tag document takes its name from the same order number as the bill, with "tags" in place
    // of "bill".
    EXPECT_EQ(tag_device.calls[1], "start_document Laundry tags 202610170001");
}

// Every bad page report must be refused after prepare alone. The base strip is 591 by 1181 pixels:
// 1000 tenths of a millimetre times 300 / 254 is 1181 after truncation. The sheet is 2480 by 1748
// pixels, with a 47 pixel offset and 2386 by 1654 printable.
TEST(PrintAdapter, RefusesBadPagesBeforeAnythingStarts) {
    auto strip = testing::capabilities_for({true, 1000});
    auto wider_strip = strip;
    wider_strip.physical_width += 2;  // two pixels off 50 mm
    auto shorter_strip = strip;
    // The printable height shrinks with the physical height, so this case is refused as the wrong
    // strip and not as an inconsistent page.
    shorter_strip.physical_height -= 2;
    shorter_strip.printable_height -= 2;
    auto sheet = testing::capabilities_for({});
    auto overhanging = sheet;
    // 2480 printable plus the 47 pixel offset reaches 2527, beyond the 2480 pixel sheet.
    overhanging.printable_width = sheet.physical_width;  // plus its offset passes the edge
    auto negative_offset = sheet;
    negative_offset.offset_y = -1;
    auto no_resolution = sheet;
    no_resolution.dpi_x = 0;
    auto tiny = sheet;
    tiny.printable_width = 300;  // one inch: the bill does not fit

    struct Case {
        const char* what;
        documents::PrintDocument document;
        DeviceCapabilities caps;
        std::string expected;
    };
    const std::string inconsistent =
        "Print adapter failed: the printer driver reported inconsistent physical and printable "
        "page dimensions";
    const std::string strip_refused =
        "Print adapter failed: the TSC driver did not accept the requested 50 mm tag strip "
        "dimensions";
    const Case cases[] = {
        {"strip too wide", {sample_tags(3)}, wider_strip, strip_refused},
        {"strip too short", {sample_tags(3)}, shorter_strip, strip_refused},
        {"printable past the edge", {sample_bill()}, overhanging, inconsistent},
        {"negative offset", {sample_bill()}, negative_offset, inconsistent},
        {"no resolution", {sample_bill()}, no_resolution, inconsistent},
        {"drawable area too small",
         {sample_bill()},
         tiny,
         "Print adapter failed: page 1 content extends beyond the printer's drawable area"},
    };
    for (const auto& c : cases) {
        FakeDevice device;
        device.override_caps = c.caps;
        auto result = print_document_on_device(device, c.document);
        ASSERT_FALSE(result) << c.what;
        EXPECT_EQ(documents::print_error_message(result.error()), c.expected) << c.what;
        // Only the "prepare ..." entry may be recorded: no start_document, page or abort follows a
        // refused page.
        EXPECT_EQ(device.calls.size(), 1u) << c.what << ": nothing but the paper request";
    }
    // within one pixel is the strip that was asked for
    auto close_strip = strip;
    // At 590 pixels the strip is one pixel narrow and is accepted, while two pixels off is
    // refused. The printable width drops with it so it stays inside the sheet.
    close_strip.physical_width -= 1;
    close_strip.printable_width -= 1;
    FakeDevice device;
    device.override_caps = close_strip;
    EXPECT_TRUE(print_document_on_device(device, {sample_tags(3)}));
}

// The full signed 32-bit range must print. The minimum is written as -2147483647 - 1 because the
// literal 2147483648 does not fit in an int.
TEST(PrintAdapter, JobNumbersKeepTheirSign) {
    EXPECT_EQ(format_print_job_id(0), "0");
    EXPECT_EQ(format_print_job_id(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(format_print_job_id(2147483647), "2147483647");
}

}  // namespace
}  // namespace tavoline
