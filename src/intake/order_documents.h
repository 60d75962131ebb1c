#pragma once
// What is printed for an order: its bill and, when it has tagged pieces, its strip of garment
// tags, stored as print jobs in the write that saves or edits the order.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "documents/print_documents.h"
#include "intake/order_lines.h"
#include "orders/order_detail.h"
#include "orders/quote_records.h"
#include "records/shop_settings_record.h"
#include "storage/sqlite_connection.h"
#include "support/clock.h"
#include "support/result.h"

namespace tavoline {

// Trimmed, cut to 60 characters, and trimmed again at its end.
std::string clip_tag_text(std::string_view text);

// The tags of a new order: one per tagged piece in creation order, each with `tagged_count`
// (as the piece creation reported it) as its total.
std::vector<documents::TagPiece> tag_pieces_of_new_order(
    const std::vector<orders::OrderPiece>& pieces, std::uint32_t tagged_count);
// The tags of an edited order: the tagged pieces, each with their number as its total.
std::vector<documents::TagPiece> tag_pieces_of_edited_order(
    const std::vector<orders::OrderPiece>& pieces);

// The tag strip of `tags`, always from the current settings.
documents::TagDocument build_tag_document(const records::ShopSettings& settings,
                                          std::string_view order_number,
                                          std::string_view customer_name,
                                          std::string_view customer_phone,
                                          std::vector<documents::TagPiece> tags);

// A print job row in `state` ('pending' for a new order, 'failed' for an edited bill).
Status insert_print_job(storage::Connection& transaction, std::string_view order_id,
                        const documents::PrintDocument& document, std::string_view state,
                        std::string_view time_text, const std::optional<std::string>& last_error);

struct NewOrderPrint {
    std::string_view order_id;
    std::string_view bill_number;
    SystemTime saved_at;
    std::string_view time_text;
    const orders::Quote& quote;
    std::string_view customer_name;  // trimmed
    std::string_view phone;          // normalised
    std::int64_t advance_minor = 0;
    const OrderPieces& pieces;
};

// The bill job, then the tags job when any piece is tagged, both pending.
Status queue_new_order_documents(storage::Connection& transaction, const NewOrderPrint& order);

}  // namespace tavoline
