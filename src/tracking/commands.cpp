#include "tracking/commands.h"

#include "dispatch/not_available.h"
#include "records/payment_inputs.h"
#include "tracking/order_detail_commands.h"

namespace tavoline {

std::vector<CommandEntry> tracking_commands() {
    // Entries not built yet already take their arguments as the finished commands will.
    return {
        not_available("counter_search_orders", text("query"), u32("offset"), u32("limit"),
                      text_or_null("filter")),
        not_available("counter_order_queue_counts"),
        {"counter_get_order", bind_command(counter_get_order, text("orderId"))},
        {"counter_get_order_pieces", bind_command(counter_get_order_pieces, text("orderId"))},
        not_available("counter_match_order_pieces", text("orderId"), text("stage"),
                      text_list("pieceIds")),
        not_available("counter_hand_over_items", text("orderId"), text_list("itemIds")),
        not_available("counter_collect_order", text("orderId"), text_list("pieceIds"),
                      text("requestId"),
                      record_or_null("payment", records::read_record_payment_input_argument)),
        not_available("counter_update_order_status", text("orderId"), text("status")),
        not_available("counter_cancel_order", text("orderId"), text("reason")),
        not_available("counter_request_order_trash", text("orderId"), text("reason")),
        not_available("counter_trash_order", text("orderId")),
        not_available("counter_restore_order", text("orderId")),
        not_available("counter_dismiss_trash_request", text("orderId")),
        not_available("counter_list_trash_requests"),
        not_available("counter_list_trashed_orders"),
    };
}

}  // namespace tavoline
