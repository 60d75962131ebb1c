/*
 * Builds the back-office part of the command table. Each entry pairs a command name with
 * bind_command, which joins a handler to readers for its named arguments. text and u32 read single
 * values by name, while record reads a whole object through its own parse function. For the
 * customer entries, the readers follow the order of the handler's parameters after the state and
 * session, and the same order must hold for any new entry.
 */
#include "office/commands.h"

#include "office/customer_changes.h"
#include "office/customer_directory.h"
#include "office/expenses.h"
#include "office/inventory.h"
#include "office/machines.h"
#include "office/office_inputs.h"

namespace tavoline {

std::vector<CommandEntry> office_commands() {
    // The quoted argument names, such as customerId, are the keys a caller must send, not the
    // handler's parameter names. Create and update of customers and of machines share one record
    // reader, so both accept the same field set. All four deletions take a row id and a reason.
    return {
        {"counter_list_customers",
         bind_command(counter_list_customers, text("search"), u32("offset"), u32("limit"))},
        {"counter_get_customer", bind_command(counter_get_customer, text("customerId"))},
        {"counter_create_customer",
         bind_command(counter_create_customer, record("input", read_customer_fields_argument))},
        {"counter_update_customer", bind_command(counter_update_customer, text("customerId"),
                                                 record("input", read_customer_fields_argument))},
        {"counter_delete_customer",
         bind_command(counter_delete_customer, text("customerId"), text("reason"))},
        {"counter_list_expenses",
         bind_command(counter_list_expenses, record("filter", read_expense_filter_argument))},
        {"counter_create_expense",
         bind_command(counter_create_expense, record("input", read_expense_input_argument))},
        {"counter_delete_expense",
         bind_command(counter_delete_expense, text("expenseId"), text("reason"))},
        {"counter_list_inventory", bind_command(counter_list_inventory)},
        {"counter_create_inventory_item",
         bind_command(counter_create_inventory_item,
                      record("input", read_inventory_item_input_argument))},
        {"counter_adjust_inventory",
         bind_command(counter_adjust_inventory, record("input", read_stock_adjustment_argument))},
        {"counter_delete_inventory_item",
         bind_command(counter_delete_inventory_item, text("itemId"), text("reason"))},
        {"counter_list_machines", bind_command(counter_list_machines)},
        {"counter_create_machine",
         bind_command(counter_create_machine, record("input", read_machine_input_argument))},
        {"counter_update_machine", bind_command(counter_update_machine, text("machineId"),
                                                record("input", read_machine_input_argument))},
        {"counter_delete_machine",
         bind_command(counter_delete_machine, text("machineId"), text("reason"))},
    };
}

}  // namespace tavoline
