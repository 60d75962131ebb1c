// Real printing: documents drawn with cairo and Pango go through a private CUPS server to queues
// that keep each job's PDF, and the PDFs are read back with poppler's tools.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

#include "printing/cups_print_system.h"
#include "printing/cups_server.h"
#include "printing/print_adapter.h"
#include "printing/print_worker.h"
#include "testing/layout_fixtures.h"

#ifndef PRINTING_TEST_OUTPUT
// Folder where the rendered bill picture is kept when the build gives none.
#define PRINTING_TEST_OUTPUT "test-output"
#endif

namespace tavoline {
namespace {

using namespace std::chrono_literals;
using documents::testing::sample_bill;
using documents::testing::sample_tags;
using testing::run_command;

class CupsPrinting : public ::testing::Test {
  protected:
    // One private server is shared by the whole suite. CUPS_SERVER points this process's CUPS
    // calls at its socket. The Stopped queue is disabled so it lists as unavailable.
    static void SetUpTestSuite() {
        server_ = new testing::PrivateCupsServer;
        if (!server_->error()) {
            for (const char* queue : {"Bill", "Tags", "Stopped"}) server_->add_queue(queue);
        }
        if (!server_->error()) {
            setenv("CUPS_SERVER", server_->socket().c_str(), 1);
            server_->admin("cupsdisable Stopped");
        }
    }
    // Deleting the server stops its cupsd. The variable is cleared so later suites do not use the
    // old socket.
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
        unsetenv("CUPS_SERVER");
    }
    void SetUp() override {
        // Each test is skipped with the server's start error, and server_ is never used when it
        // failed.
        if (server_->error()) GTEST_SKIP() << *server_->error();
    }

    // Prints and waits for the queue to write its file; the pdfinfo text of that file.
    std::string print_and_read(const std::string& queue, const documents::PrintDocument& document) {
        // The old file is removed, so the file read after the wait belongs to this job.
        std::filesystem::remove(server_->output(queue));
        CupsPrintSystem system;
        auto result = print_document(system, queue, document);
        EXPECT_TRUE(result) << documents::print_error_message(result.error());
        if (!result) return "";
        EXPECT_FALSE(result->uncertain);
        // Waits until the queue has no job left, so the PDF is complete before pdfinfo reads it.
        EXPECT_TRUE(server_->wait_until_idle(queue));
        return run_command("pdfinfo '" + server_->output(queue).string() + "'").text;
    }

    static testing::PrivateCupsServer* server_;
};

testing::PrivateCupsServer* CupsPrinting::server_ = nullptr;

TEST_F(CupsPrinting, ListsTheQueuesWithStoppedOnesUnavailable) {
    CupsPrintSystem system;
    auto printers = system.enumerate_printers();
    ASSERT_TRUE(printers) << documents::print_error_message(printers.error());
    std::map<std::string, bool> available;
    // The map keys the result by queue id, so the comparison does not depend on the order the
    // printers come back in.
    for (const auto& p : *printers) available[p.id] = p.is_available;
    EXPECT_EQ(available,
              (std::map<std::string, bool>{{"Bill", true}, {"Stopped", false}, {"Tags", true}}));
    // A submission to the disabled queue is refused as unavailable rather than sent.
    auto refused = run_print_submission(60s, {"Stopped", {sample_bill()}},
                                        std::make_shared<CupsPrintSystem>());
    ASSERT_FALSE(refused);
    EXPECT_EQ(documents::print_error_message(refused.error()), "Printer unavailable: Stopped");
}

TEST_F(CupsPrinting, ABillIsOneA5LandscapePageWithItsNumbersAndTheMarathiTerms) {
    auto info = print_and_read("Bill", {sample_bill(3)});
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    // 595.276 × 419.528 pt is A5 in landscape.
    EXPECT_NE(info.find("Page size:       595.276 x 419.528 pts"), std::string::npos) << info;
    auto pdf = server_->output("Bill").string();
    auto text = run_command("pdftotext -layout '" + pdf + "' -").text;
    EXPECT_NE(text.find("202610170001"), std::string::npos) << text;
    EXPECT_NE(text.find("30.00"), std::string::npos) << text;
    EXPECT_NE(text.find("Asha Patil"), std::string::npos) << text;
    EXPECT_NE(text.find("नियम व अटी लागू"), std::string::npos) << text;
    auto fonts = run_command("pdffonts '" + pdf + "'").text;
    // A Devanagari font embedded in the PDF shows the Marathi terms were drawn with glyphs, not
    // left out.
    EXPECT_NE(fonts.find("NotoSansDevanagari"), std::string::npos) << fonts;

    // The rendered page, kept with the test output to look at the shaped Devanagari.
    std::filesystem::create_directories(PRINTING_TEST_OUTPUT);
    auto png = std::filesystem::path(PRINTING_TEST_OUTPUT) / "bill";
    // Renders at 110 dpi into bill.png; -singlefile means no page number is added to the name.
    EXPECT_EQ(
        run_command("pdftoppm -png -r 110 -singlefile '" + pdf + "' '" + png.string() + "'").status,
        0);
    // More than 10000 bytes is a rough check that the picture has drawn content.
    EXPECT_GT(std::filesystem::file_size(png.string() + ".png"), 10000u);
}

TEST_F(CupsPrinting, ThreeTagsPrintAsOneFiftyMillimetreStrip) {
    auto info = print_and_read("Tags", {sample_tags(3)});
    // 50 mm wide; three 30 mm tags and the 10 mm lead long
    EXPECT_NE(info.find("Page size:       141.732 x 283.465 pts"), std::string::npos) << info;
    auto text = run_command("pdftotext '" + server_->output("Tags").string() + "' -").text;
    EXPECT_NE(text.find("2610170001-3"), std::string::npos) << text;
}

// A print server that takes each connection and hangs up at once, as one that stopped working.
class HangingUpServer {
  public:
    // Listens on a Unix socket and closes every connection it accepts. If bind or listen fails, no
    // thread starts.
    explicit HangingUpServer(const std::string& path) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path is zero-filled and copy leaves room for one byte, so the path is always
        // terminated. A longer path gets cut off.
        path.copy(address.sun_path, sizeof address.sun_path - 1);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listener_, 8) != 0) {
            return;
        }
        // The loop ends only when accept fails.
        thread_ = std::thread([this] {
            while (true) {
                int client = ::accept(listener_, nullptr, nullptr);
                if (client < 0) return;
                ::close(client);
            }
        });
    }
    ~HangingUpServer() {
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }

  private:
    int listener_ = -1;
    std::thread thread_;
};

// Each CUPS call reads its server once per thread, so every case runs on a thread of its own.
std::pair<std::string, std::string> failures_with_server(const std::string& server) {
    // The variable stays set until the thread has joined, so the fresh thread's CUPS calls read
    // this server.
    setenv("CUPS_SERVER", server.c_str(), 1);
    std::pair<std::string, std::string> said;
    std::thread([&] {
        CupsPrintSystem system;
        auto printers = system.enumerate_printers();
        said.first = printers ? "listed" : documents::print_error_message(printers.error());
        auto device = system.open_device("Bill");
        said.second = device ? "opened" : documents::print_error_message(device.error());
    }).join();
    unsetenv("CUPS_SERVER");
    return said;
}

// With no socket file, CUPS reports it is not running. A socket that hangs up on every connection
// is reported as not answering.
TEST(CupsTrouble, SaysWhetherThePrintingServiceRunsOrDidNotAnswer) {
    testing::TempFolder folder;
    auto absent = failures_with_server((folder / "absent.sock").string());
    EXPECT_EQ(absent.first,
              "Print adapter failed: the print system could not list printers: the printing "
              "service (CUPS) is not running on this computer");
    EXPECT_EQ(absent.second,
              "Printer unavailable: could not open printer settings: the printing service (CUPS) "
              "is not running on this computer");

    // Must be running before the calls below, so they meet a listener that hangs up rather than a
    // missing socket.
    HangingUpServer hanging_up((folder / "broken.sock").string());
    auto broken = failures_with_server((folder / "broken.sock").string());
    EXPECT_EQ(broken.first,
              "Print adapter failed: the print system could not list printers: the printing "
              "service (CUPS) did not answer");
}

}  // namespace
}  // namespace tavoline
