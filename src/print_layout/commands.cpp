/*
 * Lists the two bill preview commands with the argument each reads: orderId as text, and input as
 * an order record read by read_order_input_argument.
 */
#include "print_layout/commands.h"

#include "orders/order_inputs.h"
#include "print_layout/bill_preview_commands.h"

namespace tavoline {

std::vector<CommandEntry> print_layout_commands() {
    return {
        {"counter_preview_order_bill", bind_command(counter_preview_order_bill, text("orderId"))},
        {"counter_preview_draft_bill",
         bind_command(counter_preview_draft_bill,
                      record("input", orders::read_order_input_argument))},
    };
}

}  // namespace tavoline
