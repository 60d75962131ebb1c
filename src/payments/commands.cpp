#include "payments/commands.h"

#include "dispatch/not_available.h"
#include "records/payment_inputs.h"

namespace tavoline {

std::vector<CommandEntry> payments_commands() {
    // Not built yet: each entry already takes its arguments as the finished command will.
    return {
        not_available("counter_record_payment", text("orderId"),
                      record("input", records::read_record_payment_input_argument)),
        not_available("counter_record_split_payment", text("orderId"),
                      record("input", records::read_record_split_payment_input_argument)),
        not_available("counter_void_payment", text("orderId"), text("paymentId"), text("reason")),
    };
}

}  // namespace tavoline
