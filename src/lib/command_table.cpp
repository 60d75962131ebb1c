/*
 * Holds the table that maps counter command names to handlers. build_table binds each command to
 * its handler and to its argument readers by key. Commands not yet wired to a handler are bound to
 * NotAvailable with the same argument list, so their arguments stay declared. Table builds that
 * list once, on the first call to table(), and indexes it by name. find_command looks names up in
 * that index, and command_names lists them in table order.
 */
#include "lib/command_table.h"

#include <algorithm>
#include <unordered_map>

#include "counter/first_run_setup.h"
#include "counter/sign_in.h"
#include "counter/staff_accounts.h"
#include "lib/bootstrap.h"
#include "records/account_input.h"
#include "records/office_inputs.h"
#include "records/order_inputs.h"
#include "records/payment_inputs.h"
#include "records/printer_records.h"
#include "records/rate_card_changes.h"
#include "records/sales_filter.h"
#include "records/shop_settings_record.h"

namespace tavoline {
namespace {

using records::Json;

// A record argument, read by its record's own reader.
template <class T>
Required<T> record(const char* key, Result<T> (*read)(const Json&)) {
    // record declares a required argument read by the given reader, and record_or_null an optional
    // one read the same way.
    return {key, read};
}

template <class T>
Optional<T> record_or_null(const char* key, Result<T> (*read)(const Json&)) {
    return {key, read};
}

// The handler of a command whose feature this build does not carry yet: it refuses plainly
// rather than pretending to succeed.
struct NotAvailable {
    // A view of the name passed to later, which in build_table is always a string literal.
    std::string_view command;
    // One overload matches bindings made with state and session, the other session-only bindings;
    // both ignore whatever arguments follow.
    template <class... Args>
    Result<Done> operator()(const DatabaseState&, CounterSession&, Args&&...) const {
        return fail("The command " + std::string(command) + " is not available in this version.");
    }
    template <class... Args>
    Result<Done> operator()(CounterSession&, Args&&...) const {
        return fail("The command " + std::string(command) + " is not available in this version.");
    }
};

// Binds NotAvailable through bind_command, so the entry takes state and session like a wired
// command.
template <class... Arguments>
CommandEntry later(std::string_view name, Arguments... arguments) {
    return {name, bind_command(NotAvailable{name}, arguments...)};
}

// The same through bind_session_command, for commands whose handler takes only the session.
template <class... Arguments>
CommandEntry later_session_only(std::string_view name, Arguments... arguments) {
    return {name, bind_session_command(NotAvailable{name}, arguments...)};
}

// Entry order here is the order command_names returns. A name listed twice would shadow its later
// copy in the index.
std::vector<CommandEntry> build_table() {
    return {
        // shell
        {"counter_bootstrap", bind_command(counter_bootstrap)},
        // counter_lock is answered inside the dispatcher; its entry only makes the name known.
        {kLockCommand, nullptr},
        // staff accounts
        {"counter_setup_admin",
         bind_command(counter_setup_admin, record("input", records::read_account_input_argument))},
        {"counter_login", bind_command(counter_login, text("userId"), text("pin"))},
        {"counter_list_staff", bind_command(counter_list_staff)},
        {"counter_create_staff",
         bind_command(counter_create_staff, record("input", records::read_account_input_argument))},
        {"counter_set_staff_active",
         bind_command(counter_set_staff_active, text("userId"), boolean("active"))},
        {"counter_reset_staff_pin",
         bind_command(counter_reset_staff_pin, text("userId"), text("pin"))},
        // catalogue, rate card and discounts
        later("counter_get_catalogue"),
        later("counter_save_rate_card",
              record("changes", records::read_rate_card_changes_argument)),
        later("counter_list_discounts"),
        later("counter_set_discount", text_or_null("customerId"), i64("percentBp"),
              boolean("active"), text("label")),
        // order intake
        later("counter_quote_order", record("input", records::read_order_input_argument)),
        later("counter_save_order", record("input", records::read_save_input_argument)),
        later("counter_edit_order", text("orderId"),
              record("input", records::read_edit_order_input_argument)),
        later("counter_search_customers", text("query")),
        // payments
        later("counter_record_payment", text("orderId"),
              record("input", records::read_record_payment_input_argument)),
        later("counter_record_split_payment", text("orderId"),
              record("input", records::read_record_split_payment_input_argument)),
        later("counter_void_payment", text("orderId"), text("paymentId"), text("reason")),
        // shop settings and print documents
        later("counter_get_shop_settings"),
        later("counter_save_shop_settings",
              record("settings", records::read_shop_settings_argument)),
        later("counter_preview_order_bill", text("orderId")),
        later("counter_preview_draft_bill", record("input", records::read_order_input_argument)),
        // printers and print jobs
        later_session_only("counter_enumerate_printers"),
        later("counter_get_printer_profiles"),
        later("counter_set_printer_profiles",
              record("profiles", records::read_profiles_input_argument)),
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
              record_or_null("payment", records::read_record_payment_input_argument)),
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
        later("counter_create_customer", record("input", records::read_customer_fields_argument)),
        later("counter_update_customer", text("customerId"),
              record("input", records::read_customer_fields_argument)),
        later("counter_delete_customer", text("customerId"), text("reason")),
        later("counter_list_expenses", record("filter", records::read_expense_filter_argument)),
        later("counter_create_expense", record("input", records::read_expense_input_argument)),
        later("counter_delete_expense", text("expenseId"), text("reason")),
        later("counter_list_inventory"),
        later("counter_create_inventory_item",
              record("input", records::read_inventory_item_input_argument)),
        later("counter_adjust_inventory", record("input", records::read_stock_adjustment_argument)),
        later("counter_delete_inventory_item", text("itemId"), text("reason")),
        later("counter_list_machines"),
        later("counter_create_machine", record("input", records::read_machine_input_argument)),
        later("counter_update_machine", text("machineId"),
              record("input", records::read_machine_input_argument)),
        later("counter_delete_machine", text("machineId"), text("reason")),
        // sales insights and reports
        later("counter_dashboard_overview"),
        later("counter_sales_summary", record("filter", records::read_sales_filter_argument)),
        later("counter_sales_series", record("filter", records::read_sales_filter_argument),
              text("bucket")),
        later("counter_sales_orders", record("filter", records::read_sales_filter_argument),
              u32("offset"), u32("limit")),
        later("counter_sales_transactions", record("filter", records::read_sales_filter_argument),
              u32("offset"), u32("limit")),
        later("counter_sales_staff_options"),
        later("counter_daily_report"),
        later("counter_export_daily_report_csv"),
    };
}

struct Table {
    // entries is declared before by_name, so it is built first, and by_name's initializer can take
    // the addresses of its elements. entries is never changed afterwards, so those pointers stay
    // valid.
    std::vector<CommandEntry> entries = build_table();
    std::unordered_map<std::string_view, const CommandEntry*> by_name = [this] {
        std::unordered_map<std::string_view, const CommandEntry*> map;
        // emplace keeps the first entry for a name, so a duplicate later in the list can never be
        // found by name.
        for (const auto& entry : entries) map.emplace(entry.name, &entry);
        return map;
    }();
};

// A function-local static, initialized once on the first call; concurrent first callers wait for
// that initialization to finish.
const Table& table() {
    static const Table instance;
    return instance;
}

}  // namespace

// Unknown names return nullptr. kLockCommand returns an entry whose handler is null, so a caller
// must answer it before invoking anything.
const CommandEntry* find_command(std::string_view name) {
    const auto& map = table().by_name;
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second;
}

// Lists every entry in build_table order, including the lock entry and the NotAvailable ones.
std::vector<std::string_view> command_names() {
    std::vector<std::string_view> names;
    for (const auto& entry : table().entries) names.push_back(entry.name);
    return names;
}

}  // namespace tavoline
