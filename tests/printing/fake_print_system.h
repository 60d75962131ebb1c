#pragma once
// A print system without printers: a device that records what it is asked to do and fails the
// step a test names, and a printer list the test sets.

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "printing/print_device.h"
#include "testing/layout_fixtures.h"

namespace tavoline::testing {

// Which call of the device fails: the step and, for page steps, the page counted from 1.
struct DeviceFault {
    std::string step;  // "start_document", "start_page", "draw_rule", "draw_text", "end_page"
    int page = 1;
};

// An A5 landscape sheet at 300 dpi with a 4 mm margin all round, or the strip asked for.
inline DeviceCapabilities capabilities_for(const PaperRequest& paper) {
    DeviceCapabilities caps;
    caps.dpi_x = caps.dpi_y = 300;
    if (paper.tag_strip) {
        caps.physical_width = 591;  // 50 mm
        caps.physical_height = static_cast<std::int32_t>(paper.strip_length_tenths * 300 / 254);
        caps.offset_x = caps.offset_y = 0;
        caps.printable_width = caps.physical_width;
        caps.printable_height = caps.physical_height;
        return caps;
    }
    caps.physical_width = 2480;
    caps.physical_height = 1748;
    caps.offset_x = caps.offset_y = 47;
    caps.printable_width = 2480 - 94;
    caps.printable_height = 1748 - 94;
    return caps;
}

class FakeDevice final : public PrintDevice {
  public:
    documents::PrintResult<DeviceCapabilities> prepare(const PaperRequest& paper) override {
        calls.push_back(paper.tag_strip
                            ? "prepare tags " + std::to_string(paper.strip_length_tenths)
                            : "prepare bill");
        if (override_caps) return *override_caps;
        return capabilities_for(paper);
    }
    const documents::TextMeasurer& measurer() const override { return measurer_; }
    std::optional<std::int32_t> start_document(const std::string& name) override {
        calls.push_back("start_document " + name);
        if (fault && fault->step == "start_document") return std::nullopt;
        return 41;
    }
    bool start_page() override {
        ++page_;
        calls.push_back("start_page");
        return !fails("start_page");
    }
    bool draw_rule(const records::DeviceRule&) override { return !fails("draw_rule"); }
    bool draw_text(const documents::LayoutText&, records::DevicePoint) override {
        return !fails("draw_text");
    }
    bool end_page() override {
        calls.push_back("end_page");
        return !fails("end_page");
    }
    DocumentEnd end_document() override {
        calls.push_back("end_document");
        return document_end;
    }
    void abort_document() override { calls.push_back("abort"); }

    std::optional<DeviceFault> fault;
    std::optional<DeviceCapabilities> override_caps;
    DocumentEnd document_end = DocumentEnd::accepted;
    std::vector<std::string> calls;

  private:
    bool fails(const std::string& step) const {
        return fault && fault->step == step && fault->page == page_;
    }
    int page_ = 0;
    documents::testing::FakeMeasurer measurer_{4.0f};
};

// Printers the test lists; every device it opens is a FakeDevice. `hold` keeps each print waiting
// until the test lets it go, to stand for a slow or hung printer.
class FakePrintSystem final : public PrintSystem {
  public:
    documents::PrintResult<std::vector<records::PrinterInfo>> enumerate_printers() override {
        std::lock_guard lock(mutex_);
        if (list_error) return documents::adapter_failed(*list_error);
        return printers;
    }
    documents::PrintResult<std::unique_ptr<PrintDevice>> open_device(
        const std::string& printer) override {
        std::unique_lock lock(mutex_);
        opened.push_back(printer);
        changed_.notify_all();
        changed_.wait(lock, [&] { return !hold; });
        if (throw_on_open) throw std::runtime_error("driver crashed");
        auto device = std::make_unique<FakeDevice>();
        device->document_end = document_end;
        return std::unique_ptr<PrintDevice>(std::move(device));
    }

    void add_printer(const std::string& name, bool available = true) {
        std::lock_guard lock(mutex_);
        printers.push_back({name, name, false, available});
    }
    void release() {
        std::lock_guard lock(mutex_);
        hold = false;
        changed_.notify_all();
    }
    // Waits until `count` devices were opened.
    void wait_for_opened(std::size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return opened.size() >= count; });
    }
    std::size_t opened_count() {
        std::lock_guard lock(mutex_);
        return opened.size();
    }

    std::vector<records::PrinterInfo> printers;
    std::optional<std::string> list_error;
    std::vector<std::string> opened;
    bool hold = false;
    bool throw_on_open = false;
    DocumentEnd document_end = DocumentEnd::accepted;

  private:
    std::mutex mutex_;  // guards every member above while print threads run
    std::condition_variable changed_;
};

}  // namespace tavoline::testing
