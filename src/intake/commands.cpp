/*
 * Lists the intake commands, each name bound to its handler and the readers of its arguments.
 */
#include "intake/commands.h"

#include "intake/bill_edit.h"
#include "intake/customer_search.h"
#include "intake/order_pricing.h"
#include "intake/order_save.h"
#include "orders/order_inputs.h"

namespace tavoline {

// Readers are listed in the order of the handler's parameters after state and session.
// counter_edit_order takes the orderId text and then the input record.
std::vector<CommandEntry> intake_commands() {
    return {
        {"counter_quote_order",
         bind_command(counter_quote_order, record("input", orders::read_order_input_argument))},
        {"counter_save_order",
         bind_command(counter_save_order, record("input", orders::read_save_input_argument))},
        {"counter_edit_order",
         bind_command(counter_edit_order, text("orderId"),
                      record("input", orders::read_edit_order_input_argument))},
        {"counter_search_customers", bind_command(counter_search_customers, text("query"))},
    };
}

}  // namespace tavoline
