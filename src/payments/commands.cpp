/*
 * Registers the three payment commands, binding each command name to its handler and to how its
 * named arguments are read: ids and the reason as text, and payment inputs through their own
 * record readers.
 */
#include "payments/commands.h"

#include "orders/payment_inputs.h"
#include "payments/record_payment.h"
#include "payments/split_payment.h"
#include "payments/void_payment.h"

namespace tavoline {

std::vector<CommandEntry> payments_commands() {
    return {
        {"counter_record_payment",
         bind_command(counter_record_payment, text("orderId"),
                      record("input", orders::read_record_payment_input_argument))},
        {"counter_record_split_payment",
         bind_command(counter_record_split_payment, text("orderId"),
                      record("input", orders::read_record_split_payment_input_argument))},
        {"counter_void_payment",
         bind_command(counter_void_payment, text("orderId"), text("paymentId"), text("reason"))},
    };
}

}  // namespace tavoline
