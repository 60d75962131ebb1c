#include "lib/command_table.h"

#include <algorithm>
#include <unordered_map>

#include "lib/bootstrap.h"

namespace tavoline {
namespace {

using records::Json;

// Until a record's own reader exists, its argument is taken in either of its JSON forms and held
// as the parsed value.
Required<Json> record(const char* key, const char* record_name) {
    std::string expected = std::string("struct ") + record_name;
    return {key, [expected](const Json& value) -> Result<Json> {
                if (value.is_object() || value.is_array()) return value;
                return records::invalid_type(value, expected);
            }};
}

Optional<Json> record_or_null(const char* key, const char* record_name) {
    auto required = record(key, record_name);
    return {required.key, required.read};
}

// The handler of a command whose feature this build does not carry yet: it refuses plainly
// rather than pretending to succeed.
struct NotAvailable {
    std::string_view command;
    template <class... Args>
    Result<Done> operator()(const DatabaseState&, CounterSession&, Args&&...) const {
        return fail("The command " + std::string(command) + " is not available in this version.");
    }
    template <class... Args>
    Result<Done> operator()(CounterSession&, Args&&...) const {
        return fail("The command " + std::string(command) + " is not available in this version.");
    }
};

template <class... Specs>
CommandEntry later(std::string_view name, Specs... specs) {
    return {name, bind_command(NotAvailable{name}, specs...)};
}

template <class... Specs>
CommandEntry later_session_only(std::string_view name, Specs... specs) {
    return {name, bind_session_command(NotAvailable{name}, specs...)};
}

std::vector<CommandEntry> build_table() {
    return {
        // shell
        {"counter_bootstrap", bind_command(counter_bootstrap)},
        // counter_lock is answered inside the dispatcher; its entry only makes the name known.
        {kLockCommand, nullptr},
        // staff accounts
        later("counter_setup_admin", record("input", "AccountInput")),
        later("counter_login", text("userId"), text("pin")),
        later("counter_list_staff"),
        later("counter_create_staff", record("input", "AccountInput")),
        later("counter_set_staff_active", text("userId"), boolean("active")),
        later("counter_reset_staff_pin", text("userId"), text("pin")),
        // catalogue, rate card and discounts
        later("counter_get_catalogue"),
        later("counter_save_rate_card", record("changes", "RateCardChanges")),
        later("counter_list_discounts"),
        later("counter_set_discount", text_or_null("customerId"), i64("percentBp"),
              boolean("active"), text("label")),
        // order intake
        later("counter_quote_order", record("input", "OrderInput")),
        later("counter_save_order", record("input", "SaveInput")),
        later("counter_edit_order", text("orderId"), record("input", "EditOrderInput")),
        later("counter_search_customers", text("query")),
        // payments
        later("counter_record_payment", text("orderId"), record("input", "RecordPaymentInput")),
        later("counter_record_split_payment", text("orderId"),
              record("input", "RecordSplitPaymentInput")),
        later("counter_void_payment", text("orderId"), text("paymentId"), text("reason")),
        // shop settings and print documents
        later("counter_get_shop_settings"),
        later("counter_save_shop_settings", record("settings", "ShopSettings")),
        later("counter_preview_order_bill", text("orderId")),
        later("counter_preview_draft_bill", record("input", "OrderInput")),
        // printers and print jobs
        later_session_only("counter_enumerate_printers"),
        later("counter_get_printer_profiles"),
        later("counter_set_printer_profiles", record("profiles", "ProfilesInput")),
        later("counter_list_print_jobs", text_or_null("orderId")),
        later("counter_dispatch_print_jobs", text("orderId")),
        later("counter_dispatch_print_job", text("jobId")),
        later("counter_retry_print_job", text("jobId"), boolean("confirmUncertain")),
        later("counter_reprint_output", text("orderId"), text("kind"), text_list("pieceIds"),
              text("requestId")),
        // order tracking, hand-over and trash
        later("counter_search_orders", text("query"), u32("offset"), u32("limit"),
              text_or_null("filter")),
        later("counter_order_queue_counts"),
        later("counter_get_order", text("orderId")),
        later("counter_get_order_pieces", text("orderId")),
        later("counter_match_order_pieces", text("orderId"), text("stage"), text_list("pieceIds")),
        later("counter_hand_over_items", text("orderId"), text_list("itemIds")),
        later("counter_collect_order", text("orderId"), text_list("pieceIds"), text("requestId"),
              record_or_null("payment", "RecordPaymentInput")),
        later("counter_update_order_status", text("orderId"), text("status")),
        later("counter_cancel_order", text("orderId"), text("reason")),
        later("counter_request_order_trash", text("orderId"), text("reason")),
        later("counter_trash_order", text("orderId")),
        later("counter_restore_order", text("orderId")),
        later("counter_dismiss_trash_request", text("orderId")),
        later("counter_list_trash_requests"),
        later("counter_list_trashed_orders"),
        later("counter_clear_all_orders", text("confirmation")),
        // backup and restore
        later("counter_backup_settings"),
        later("counter_backup_now"),
        later("counter_set_backup_mirror", text_or_null("directory")),
        later("counter_restore_backup", text("sourcePath")),
        // back office
        later("counter_list_customers", text("search"), u32("offset"), u32("limit")),
        later("counter_get_customer", text("customerId")),
        later("counter_create_customer", record("input", "CustomerFields")),
        later("counter_update_customer", text("customerId"), record("input", "CustomerFields")),
        later("counter_delete_customer", text("customerId"), text("reason")),
        later("counter_list_expenses", record("filter", "ExpenseFilter")),
        later("counter_create_expense", record("input", "ExpenseInput")),
        later("counter_delete_expense", text("expenseId"), text("reason")),
        later("counter_list_inventory"),
        later("counter_create_inventory_item", record("input", "InventoryItemInput")),
        later("counter_adjust_inventory", record("input", "StockAdjustment")),
        later("counter_delete_inventory_item", text("itemId"), text("reason")),
        later("counter_list_machines"),
        later("counter_create_machine", record("input", "MachineInput")),
        later("counter_update_machine", text("machineId"), record("input", "MachineInput")),
        later("counter_delete_machine", text("machineId"), text("reason")),
        // sales insights and reports
        later("counter_dashboard_overview"),
        later("counter_sales_summary", record("filter", "SalesFilter")),
        later("counter_sales_series", record("filter", "SalesFilter"), text("bucket")),
        later("counter_sales_orders", record("filter", "SalesFilter"), u32("offset"), u32("limit")),
        later("counter_sales_transactions", record("filter", "SalesFilter"), u32("offset"),
              u32("limit")),
        later("counter_sales_staff_options"),
        later("counter_daily_report"),
        later("counter_export_daily_report_csv"),
    };
}

struct Table {
    std::vector<CommandEntry> entries = build_table();
    std::unordered_map<std::string_view, const CommandEntry*> by_name = [this] {
        std::unordered_map<std::string_view, const CommandEntry*> map;
        for (const auto& entry : entries) map.emplace(entry.name, &entry);
        return map;
    }();
};

const Table& table() {
    static const Table instance;
    return instance;
}

}  // namespace

const CommandEntry* find_command(std::string_view name) {
    const auto& map = table().by_name;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

std::vector<std::string_view> command_names() {
    std::vector<std::string_view> names;
    for (const auto& entry : table().entries) names.push_back(entry.name);
    return names;
}

}  // namespace tavoline
