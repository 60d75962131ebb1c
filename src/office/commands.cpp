#include "office/commands.h"

#include "dispatch/not_available.h"
#include "records/office_inputs.h"

namespace tavoline {

std::vector<CommandEntry> office_commands() {
    // Not built yet: each entry already takes its arguments as the finished command will.
    return {
        not_available("counter_list_customers", text("search"), u32("offset"), u32("limit")),
        not_available("counter_get_customer", text("customerId")),
        not_available("counter_create_customer",
                      record("input", records::read_customer_fields_argument)),
        not_available("counter_update_customer", text("customerId"),
                      record("input", records::read_customer_fields_argument)),
        not_available("counter_delete_customer", text("customerId"), text("reason")),
        not_available("counter_list_expenses",
                      record("filter", records::read_expense_filter_argument)),
        not_available("counter_create_expense",
                      record("input", records::read_expense_input_argument)),
        not_available("counter_delete_expense", text("expenseId"), text("reason")),
        not_available("counter_list_inventory"),
        not_available("counter_create_inventory_item",
                      record("input", records::read_inventory_item_input_argument)),
        not_available("counter_adjust_inventory",
                      record("input", records::read_stock_adjustment_argument)),
        not_available("counter_delete_inventory_item", text("itemId"), text("reason")),
        not_available("counter_list_machines"),
        not_available("counter_create_machine",
                      record("input", records::read_machine_input_argument)),
        not_available("counter_update_machine", text("machineId"),
                      record("input", records::read_machine_input_argument)),
        not_available("counter_delete_machine", text("machineId"), text("reason")),
    };
}

}  // namespace tavoline
