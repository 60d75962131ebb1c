// Every command that only reads answers while a write holds the writer connection: neither its
// session check nor its reads wait for the writer, so no screen that opens can hold up a save or
// wait out one.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <set>

#include "app/command_table.h"
#include "app/startup.h"
#include "dispatch/dialogs.h"
#include "dispatch/dispatcher.h"
#include "printing/fake_print_system.h"
#include "storage/database_state.h"
#include "testing/dispatch_harness.h"
#include "testing/temp_folder.h"

namespace tavoline {
namespace {

using wire::Json;

// Every file the export asks for goes to one path in the test's folder.
class SaveToFolder final : public DialogHost {
  public:
    // Cancels every open dialog, answers every save dialog with the fixed path and confirms every
    // message.
    explicit SaveToFolder(std::string path) : path_(std::move(path)) {}
    std::optional<std::string> open(const OpenDialogOptions&) override { return std::nullopt; }
    std::optional<std::string> save(const SaveDialogOptions&) override { return path_; }
    bool message(const MessageDialogOptions&) override { return true; }

  private:
    std::string path_;
};

// The commands that change something (or, for counter_lock, sign out); every other command of the
// table only reads and must be in the table of the test below.
const std::set<std::string_view> kChangingCommands = {
    "counter_lock",
    "counter_setup_admin",
    "counter_login",
    "counter_create_staff",
    "counter_set_staff_active",
    "counter_reset_staff_pin",
    "counter_backup_now",
    "counter_set_backup_mirror",
    "counter_restore_backup",
    "counter_clear_all_orders",
    "counter_save_rate_card",
    "counter_set_discount",
    "counter_save_order",
    "counter_edit_order",
    "counter_create_customer",
    "counter_update_customer",
    "counter_delete_customer",
    "counter_create_expense",
    "counter_delete_expense",
    "counter_create_inventory_item",
    "counter_adjust_inventory",
    "counter_delete_inventory_item",
    "counter_create_machine",
    "counter_update_machine",
    "counter_delete_machine",
    "counter_record_payment",
    "counter_record_split_payment",
    "counter_void_payment",
    "counter_set_printer_profiles",
    "counter_dispatch_print_jobs",
    "counter_dispatch_print_job",
    "counter_retry_print_job",
    "counter_reprint_output",
    "counter_save_shop_settings",
    "counter_match_order_pieces",
    "counter_hand_over_items",
    "counter_collect_order",
    "counter_update_order_status",
    "counter_cancel_order",
    "counter_request_order_trash",
    "counter_trash_order",
    "counter_restore_order",
    "counter_dismiss_trash_request",
};

// Builds a signed-in administrator, one customer and one saved order, so the read commands below
// have real ids to look up. A fake print system with one printer stands in for printing.
class ReadOnlyCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        use_print_system(printers_);
        printers_->add_printer("Counter");
        setup_application(registry_, folder_.path(), kBackupInterval);
        // The start's backup records its outcome through the writer; it is stopped here so that
        // only the commands under test can ask for the writer.
        registry_.close();
        registry_.manage(&dialogs_);
        // Setting up the first administrator also signs it in, which the later commands need.
        value("counter_setup_admin", {{"input", {{"fullName", "Asha"}, {"pin", "2468"}}}});
        customer_id_ = value("counter_create_customer",
                             {{"input", {{"name", "Ravi Kumar"}, {"phone", "9876543210"}}}})["id"];
        Json order = draft();
        order["idempotencyKey"] = "order-1";
        // The order is saved with the quote computed for the same draft and a fixed idempotency
        // key.
        order["reviewedQuote"] = value("counter_quote_order", Json{{"input", draft()}});
        order_id_ = value("counter_save_order", Json{{"input", order}})["orderId"];
    }
    // Detaches the fake print system so it cannot reach later tests.
    void TearDown() override { use_print_system(nullptr); }

    static Json draft() {
        return {
            {"customer", {{"name", "Ravi Kumar"}, {"phone", "9876543210"}}},
            {"items", {{{"garmentId", "g-shirt"}, {"serviceId", "svc-iron"}, {"quantity", 2}}}}};
    }

    // Runs one command and expects it to succeed. If the reply cannot be parsed, an empty Json is
    // returned so setup carries on and the failed expectation is reported.
    Json value(const std::string& command, const Json& args) {
        auto reply = testing::call_command_value(dispatcher_, command, args);
        EXPECT_TRUE(reply.ok) << command << ": " << reply.message();
        auto parsed = wire::parse_json(reply.json);
        return parsed ? *parsed : Json();
    }

    // Declaration order matters: folder_ is built before dialogs_ uses its path, and registry_ and
    // runtime_ before dispatcher_.
    testing::TempFolder folder_;
    std::shared_ptr<testing::FakePrintSystem> printers_ =
        std::make_shared<testing::FakePrintSystem>();
    SaveToFolder dialogs_{(folder_ / "daily.csv").string()};
    AppRegistry registry_;
    TaskRuntime runtime_;
    CommandDispatcher dispatcher_{command_table(), registry_, runtime_};
    std::string customer_id_;
    std::string order_id_;
};

TEST_F(ReadOnlyCommands, EveryOneAnswersWhileAWriteHoldsTheWriter) {
    // A ten-year range so the sales commands cover the order saved in SetUp.
    const Json years = {{"from", "2020-01-01T00:00"}, {"to", "2029-12-31T00:00"}};
    const std::vector<std::pair<std::string, Json>> reads = {
        {"counter_bootstrap", Json::object()},
        {"counter_list_staff", Json::object()},
        {"counter_backup_settings", Json::object()},
        {"counter_get_catalogue", Json::object()},
        {"counter_list_discounts", Json::object()},
        {"counter_dashboard_overview", Json::object()},
        {"counter_sales_summary", {{"filter", years}}},
        {"counter_sales_series", {{"filter", years}, {"bucket", "month"}}},
        {"counter_sales_orders", {{"filter", years}, {"offset", 0}, {"limit", 25}}},
        {"counter_sales_transactions", {{"filter", years}, {"offset", 0}, {"limit", 25}}},
        {"counter_sales_staff_options", Json::object()},
        {"counter_daily_report", Json::object()},
        {"counter_export_daily_report_csv", Json::object()},
        {"counter_quote_order", {{"input", draft()}}},
        {"counter_search_customers", {{"query", "Ravi"}}},
        {"counter_list_customers", {{"search", ""}, {"offset", 0}, {"limit", 50}}},
        {"counter_get_customer", {{"customerId", customer_id_}}},
        {"counter_list_expenses", {{"filter", Json::object()}}},
        {"counter_list_inventory", Json::object()},
        {"counter_list_machines", Json::object()},
        {"counter_preview_order_bill", {{"orderId", order_id_}}},
        {"counter_preview_draft_bill", {{"input", draft()}}},
        {"counter_enumerate_printers", Json::object()},
        {"counter_get_printer_profiles", Json::object()},
        {"counter_list_print_jobs", {{"orderId", nullptr}}},
        {"counter_get_shop_settings", Json::object()},
        {"counter_search_orders",
         {{"query", ""}, {"offset", 0}, {"limit", 50}, {"filter", nullptr}}},
        {"counter_order_queue_counts", Json::object()},
        {"counter_get_order", {{"orderId", order_id_}}},
        {"counter_get_order_pieces", {{"orderId", order_id_}}},
        {"counter_list_trash_requests", Json::object()},
        {"counter_list_trashed_orders", Json::object()},
    };

    // The table and the changing commands are the whole command surface, each command once.
    std::multiset<std::string_view> classified(kChangingCommands.begin(), kChangingCommands.end());
    // A multiset makes a name listed twice, or in both lists, show up as a mismatch against the
    // table.
    for (const auto& [command, args] : reads) classified.insert(command);
    auto names = command_table().names();
    EXPECT_EQ(classified, std::multiset<std::string_view>(names.begin(), names.end()));

    auto writer = require_database(*registry_.state())->writer;
    // Holds the writer connection with an open immediate transaction and a pending update for the
    // whole loop, so any command that needs the writer has to wait.
    auto held = writer->acquire();
    ASSERT_TRUE(held) << held.message();
    ASSERT_TRUE(held->get().execute("BEGIN IMMEDIATE"));
    ASSERT_TRUE(held->get().execute("UPDATE orders SET updated_at=updated_at"));

    for (const auto& [command, args] : reads) {
        std::promise<CommandReply> promise;
        auto reply = promise.get_future();
        CommandCall call{command, args,
                         [&promise](CommandReply answer) { promise.set_value(std::move(answer)); }};
        ASSERT_TRUE(dispatcher_.dispatch_counter_command(std::move(call))) << command;
        // A command that asks for the writer queues behind the held write: caught in the act,
        // not after the pool's wait runs out.
        bool waited_for_writer = false;
        // Polls every millisecond. A waiter count above zero on the writer means the command
        // queued behind the held write, and the wait is caught as it happens.
        while (reply.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            if (writer->waiting() > 0) {
                waited_for_writer = true;
                break;
            }
        }
        EXPECT_FALSE(waited_for_writer) << command << " waited for the writer";
        // To keep testing the rest, the held write is rolled back and released so the stuck
        // command can finish. Then the writer is taken again and the transaction restarted for the
        // next command.
        if (waited_for_writer) {
            (void)held->get().execute("ROLLBACK");
            held->release();
            reply.wait();
            held = writer->acquire();
            ASSERT_TRUE(held) << held.message();
            ASSERT_TRUE(held->get().execute("BEGIN IMMEDIATE"));
            continue;
        }
        // Having answered without the writer, the command must also have succeeded.
        auto answer = reply.get();
        EXPECT_TRUE(answer.ok) << command << ": " << answer.json;
    }
}

}  // namespace
}  // namespace tavoline
