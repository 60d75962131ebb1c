#include "print_layout/commands.h"

#include "dispatch/not_available.h"
#include "records/order_inputs.h"

namespace tavoline {

std::vector<CommandEntry> print_layout_commands() {
    // Not built yet: each entry already takes its arguments as the finished command will.
    return {
        not_available("counter_preview_order_bill", text("orderId")),
        not_available("counter_preview_draft_bill",
                      record("input", records::read_order_input_argument)),
    };
}

}  // namespace tavoline
