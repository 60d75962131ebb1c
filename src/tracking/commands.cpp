/*
 * Gathers the order tracking, hand-over, collection and trash handlers into command-table entries.
 * Each entry pairs a wire name with a handler and with readers for the named arguments.
 */
#include "tracking/commands.h"

#include "orders/payment_inputs.h"
#include "tracking/hand_over.h"
#include "tracking/order_collection.h"
#include "tracking/order_detail_commands.h"
#include "tracking/order_search.h"
#include "tracking/order_status.h"
#include "tracking/order_trash.h"
#include "tracking/piece_checklist.h"

namespace tavoline {

// Rebuilt on every call. The names are the keys clients send; a handler is reachable only under
// the name listed here.
std::vector<CommandEntry> tracking_commands() {
    // For the handlers that take arguments, the readers follow the handler's argument order. For
    // example, counter_collect_order reads orderId, pieceIds, requestId and an optional payment,
    // matching collect_ready_order's order ID, piece IDs, request key and payment. text_or_null
    // and record_or_null mark arguments that may be absent, and text_list reads an array of IDs.
    return {
        {"counter_search_orders", bind_command(counter_search_orders, text("query"), u32("offset"),
                                               u32("limit"), text_or_null("filter"))},
        {"counter_order_queue_counts", bind_command(counter_order_queue_counts)},
        {"counter_get_order", bind_command(counter_get_order, text("orderId"))},
        {"counter_get_order_pieces", bind_command(counter_get_order_pieces, text("orderId"))},
        {"counter_match_order_pieces", bind_command(counter_match_order_pieces, text("orderId"),
                                                    text("stage"), text_list("pieceIds"))},
        {"counter_hand_over_items",
         bind_command(counter_hand_over_items, text("orderId"), text_list("itemIds"))},
        {"counter_collect_order",
         bind_command(counter_collect_order, text("orderId"), text_list("pieceIds"),
                      text("requestId"),
                      record_or_null("payment", orders::read_record_payment_input_argument))},
        {"counter_update_order_status",
         bind_command(counter_update_order_status, text("orderId"), text("status"))},
        {"counter_cancel_order",
         bind_command(counter_cancel_order, text("orderId"), text("reason"))},
        {"counter_request_order_trash",
         bind_command(counter_request_order_trash, text("orderId"), text("reason"))},
        {"counter_trash_order", bind_command(counter_trash_order, text("orderId"))},
        {"counter_restore_order", bind_command(counter_restore_order, text("orderId"))},
        {"counter_dismiss_trash_request",
         bind_command(counter_dismiss_trash_request, text("orderId"))},
        {"counter_list_trash_requests", bind_command(counter_list_trash_requests)},
        {"counter_list_trashed_orders", bind_command(counter_list_trashed_orders)},
    };
}

}  // namespace tavoline
