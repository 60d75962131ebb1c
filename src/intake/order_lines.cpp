/*
 * Writes an order's customer, lines and pieces inside the caller's transaction.
 * resolve_order_customer checks the address, reuses a matched customer (filling an empty address),
 * or inserts a new regular customer with a fresh identity. insert_order_lines reads the sequence
 * back out of the bill number, inserts one order_items row per quote line, and then one
 * order_pieces row per unit. Pieces that are not ironed are numbered first. Bill numbers are a day
 * key followed by a sequence padded to four digits, and insert_order_lines expects that key to
 * fill the first eight characters.
 */
#include "intake/order_lines.h"

#include <charconv>

#include "orders/customer_identity.h"
#include "orders/draft_pricing.h"
#include "session/handler_helpers.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "support/unicode_text.h"
#include "support/uuid.h"

namespace tavoline {
namespace {

constexpr std::string_view kIronKey = "iron";

// Pads only when the number is shorter than the width: 7 at width 4 gives "0007", while 12345
// stays "12345".
std::string zero_padded(std::int64_t number, std::size_t width) {
    std::string digits = std::to_string(number);
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

}  // namespace

std::string format_bill_number(std::string_view day_key, std::int64_t sequence) {
    return std::string(day_key) + zero_padded(sequence, 4);
}

Result<std::string> resolve_order_customer(storage::Connection& transaction,
                                           const orders::CustomerInput& customer,
                                           std::string_view phone, std::string_view time_text) {
    // The address is checked first, so an invalid address fails before any row is touched.
    auto address = orders::checked_order_address(customer);
    if (!address) return std::move(address).failure();
    // A chosen customer that has since been removed is refused, rather than quietly replaced by a
    // new customer.
    if (customer.customer_id) {
        auto count = transaction.query_integer("SELECT COUNT(*) FROM customers WHERE id=?",
                                               {*customer.customer_id});
        if (!count) return fail(db_error_text(count.message()));
        if (*count == 0) return fail("Selected customer no longer exists.");
    }
    auto matched = orders::find_order_customer(transaction, customer);
    if (!matched) return std::move(matched).failure();
    if (*matched) {
        // Fills the address only when the stored one is NULL or blank, so an existing address is
        // never overwritten.
        if (*address) {
            auto filled = run_statement(
                transaction,
                "UPDATE customers SET address=?,updated_at=?,version=version+1 WHERE id=? AND "
                "(address IS NULL OR trim(address)='')",
                {**address, time_text, **matched});
            if (!filled) return std::move(filled).failure();
        }
        return std::move(**matched);
    }
    auto identity = orders::draw_customer_identity(transaction);
    if (!identity) return std::move(identity).failure();
    // With no device_id setting, the new customer gets an empty origin device.
    std::string device = read_app_setting(transaction, "device_id").value_or("");
    auto inserted = run_statement(
        transaction,
        "INSERT INTO customers(id,customer_code,name,phone,address,customer_type,created_at,"
        "updated_at,origin_device_id) VALUES(?,?,?,?,?,'regular',?,?,?)",
        {identity->id, identity->code, trim_white_space(customer.name), phone, *address, time_text,
         time_text, device});
    if (!inserted) return std::move(inserted).failure();
    return std::move(identity->id);
}

Result<OrderPieces> insert_order_lines(storage::Connection& transaction, const orders::Quote& quote,
                                       std::string_view order_id, std::string_view bill_number,
                                       std::string_view time_text) {
    std::int64_t sequence = 0;
    // The sequence starts after the eighth character, so a number of eight characters or fewer has
    // no sequence to read.
    if (bill_number.size() <= 8) return fail("Bad order number.");
    std::string_view tail = bill_number.substr(8);
    auto parsed = std::from_chars(tail.data(), tail.data() + tail.size(), sequence);
    // The whole tail must be digits: a stray character after the digits fails instead of being
    // ignored.
    if (parsed.ec != std::errc() || parsed.ptr != tail.data() + tail.size()) {
        return fail("Bad order number.");
    }
    // Characters two to seven of the bill number, then the sequence padded again, then a dash.
    // Each piece appends its position, giving prefix-1, prefix-2 and so on.
    const std::string short_prefix =
        std::string(bill_number.substr(2, 6)) + zero_padded(sequence, 4) + "-";

    // Ids are kept by index, so each piece can point to the order_items row of its line.
    std::vector<std::string> line_ids;
    line_ids.reserve(quote.lines.size());
    for (const auto& line : quote.lines) {
        line_ids.push_back(new_uuid_text());
        auto inserted = run_statement(
            transaction,
            "INSERT INTO order_items(id,order_id,service_id,item_name,service_name,service_type,"
            "quantity,weight_kg,rate,line_total,created_at,garment_id,service_method_id,"
            "unit_price_minor,line_total_minor,rate_version) "
            "VALUES(?,?,?,?,?,'piece',?,0,?,?,?,?,?,?,?,?)",
            {line_ids.back(), order_id, line.service_id, line.garment, line.service,
             static_cast<std::int64_t>(line.quantity),
             static_cast<double>(line.unit_price_minor) / 100.0,
             static_cast<double>(line.line_total_minor) / 100.0, time_text, line.garment_id,
             line.service_id, line.unit_price_minor, line.line_total_minor, line.rate_version});
        if (!inserted) return std::move(inserted).failure();
    }

    OrderPieces result;
    for (const auto& line : quote.lines) {
        // Every unit of a line whose service is not iron is tagged. For example, wash×2, dry×1 and
        // iron×1 give a tagged_count of 3.
        if (line.service_key != kIronKey) result.tagged_count += line.quantity;
    }
    std::uint32_t position = 0;
    // The tagged pass runs first, so tagged pieces take positions 1 to tagged_count. In the
    // example above, wash takes 1 and 2, dry takes 3, and iron takes 4.
    for (bool tagged_pass : {true, false}) {
        for (std::size_t i = 0; i < quote.lines.size(); ++i) {
            const auto& line = quote.lines[i];
            const bool tagged = line.service_key != kIronKey;
            if (tagged != tagged_pass) continue;
            for (std::uint32_t unit = 0; unit < line.quantity; ++unit) {
                orders::OrderPiece piece;
                piece.id = new_uuid_text();
                piece.position = ++position;
                piece.short_id = short_prefix + std::to_string(piece.position);
                piece.garment_id = line.garment_id;
                piece.garment = line.garment;
                piece.service = line.service;
                // The stored total is the order's whole piece count, including untagged pieces.
                piece.total = quote.piece_count;
                piece.tagged = tagged;
                auto inserted = run_statement(
                    transaction,
                    "INSERT INTO order_pieces(id,short_id,order_id,order_item_id,garment_id,"
                    "service_id,garment_snapshot,service_snapshot,position,total,created_at,"
                    "tagged) VALUES(?,?,?,?,?,?,?,?,?,?,?,?)",
                    {piece.id, piece.short_id, order_id, line_ids[i], line.garment_id,
                     line.service_id, line.garment, line.service,
                     static_cast<std::int64_t>(piece.position),
                     static_cast<std::int64_t>(piece.total), time_text, tagged ? 1 : 0});
                if (!inserted) return std::move(inserted).failure();
                result.pieces.push_back(std::move(piece));
            }
        }
    }
    return result;
}

}  // namespace tavoline
