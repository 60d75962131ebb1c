#include "intake/commands.h"

#include "dispatch/not_available.h"
#include "records/order_inputs.h"

namespace tavoline {

std::vector<CommandEntry> intake_commands() {
    // Not built yet: each entry already takes its arguments as the finished command will.
    return {
        not_available("counter_quote_order", record("input", records::read_order_input_argument)),
        not_available("counter_save_order", record("input", records::read_save_input_argument)),
        not_available("counter_edit_order", text("orderId"),
                      record("input", records::read_edit_order_input_argument)),
        not_available("counter_search_customers", text("query")),
    };
}

}  // namespace tavoline
