/*
 * Prices an order draft from the rate card and discount rules read on the given connection, and
 * writes nothing. price_order_draft first checks the draft as a whole. It then prices each line
 * through read_rate, applying any hand-set price and growing the subtotal and piece count under
 * checked arithmetic and the order limits. The discount comes from lookup_order_discount_bp, which
 * finds the saved customer with find_order_customer and reads rules through first_rule.
 * automatic_discount turns the rule into paise, and the manual discount is bounded by what
 * remains. Every failure returns one message, and the first failure wins.
 */
#include "orders/draft_pricing.h"

#include "orders/customer_identity.h"
#include "storage/database_error.h"
#include "support/money.h"
#include "support/shop_time.h"
#include "support/unicode_text.h"
#include "support/utf8.h"
#include "wire/row_fields.h"
#include "wire/text_fields.h"
#include "wire/text_pieces.h"

namespace tavoline::orders {
namespace {

constexpr const char* kUnavailableText = "This garment and service combination is unavailable.";
constexpr const char* kNoRateText = "A rate has not been configured for this garment and service.";
constexpr const char* kTooLargeText = "Order amount is too large.";

// One joined rate-card row. configured and available hold the stored flags as integers and are
// compared with exactly 1, so any other value refuses.
struct RateRow {
    std::string garment;
    std::string service;
    std::int64_t price_minor = 0;
    bool priced = false;
    std::int64_t configured = 0;
    std::int64_t available = 0;
    std::int64_t version = 0;
    std::string service_key;
};

// Steps 2 to 5 and 12 of a line: the rate row of an active garment and service, available,
// configured and priced.
Result<RateRow> read_rate(storage::Connection& connection, const LineInput& line) {
    // Both the garment and the service must be active. A missing rate row, or an inactive side,
    // yields no row and is reported as unavailable.
    auto row = connection.query_first(
        "SELECT g.name_en,s.name,r.price_minor,r.configured,r.available,r.version,g.garment_key,"
        "s.service_key FROM garment_service_rates r JOIN garments g ON g.id=r.garment_id JOIN "
        "service_methods s ON s.id=r.service_id WHERE g.id=? AND s.id=? AND g.active=1 AND "
        "s.active=1",
        {line.garment_id, line.service_id});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return fail(kUnavailableText);
    RateRow rate;
    // The flags are read before the price, so a row that is unavailable or unconfigured is refused
    // for that reason rather than for its price.
    auto flags = wire::RowFields(**row)
                     .integer("configured", rate.configured)
                     .integer("available", rate.available)
                     .status();
    if (!flags) return std::move(flags).failure();
    // Availability is checked before configuration, so a row that is both unavailable and
    // unconfigured reports unavailable.
    if (rate.available != 1) return fail(kUnavailableText);
    if (rate.configured != 1) return fail(kNoRateText);
    const storage::SqlValue* price = (*row)->find("price_minor");
    // A NULL price is refused as unconfigured before the typed read below.
    if (!price || std::holds_alternative<std::monostate>(*price)) return fail(kNoRateText);
    auto read = wire::RowFields(**row)
                    .text("name_en", rate.garment)
                    .text("name", rate.service)
                    .integer("price_minor", rate.price_minor)
                    .text("service_key", rate.service_key)
                    .integer("version", rate.version)
                    .status();
    if (!read) return std::move(read).failure();
    return rate;
}

// (subtotal × rate + 5000) div 10000 in 128 bits: half a paisa and more rounds up.
std::int64_t automatic_discount(std::int64_t subtotal, std::int64_t rate_bp) {
    __extension__ using Wide = __int128;  // GCC's and Clang's own 128-bit integer
    // Example with a 12.5% rule (1250 bp): a subtotal of 12340 gives 15425000 + 5000 = 15430000,
    // and / 10000 gives 1543, so 1542.5 paise rounds up. A subtotal of 12345 gives 1543.125, which
    // rounds down to 1543. Division truncates toward zero, so this rounding holds only for
    // non-negative products.
    Wide product = static_cast<Wide>(subtotal) * rate_bp + 5000;
    return static_cast<std::int64_t>(product / 10000);
}

// The first row's percent_bp.
Result<std::optional<std::int64_t>> first_rule(storage::Connection& connection,
                                               std::string_view sql, storage::SqlParams params) {
    auto row = connection.query_first(sql, params);
    if (!row) return fail(db_error_text(row.message()));
    // An empty optional means no rule matched and lets the caller fall back. A rule of 0 bp is
    // still a rule and stops the fallback.
    if (!*row) return std::optional<std::int64_t>();
    std::int64_t bp = 0;
    auto read = wire::RowFields(**row).integer("percent_bp", bp).status();
    if (!read) return std::move(read).failure();
    return std::optional<std::int64_t>(bp);
}

}  // namespace

Result<std::optional<std::string>> checked_order_address(const CustomerInput& customer) {
    if (!customer.address) return std::optional<std::string>();
    // An absent address and a whitespace-only address both mean no address. Only non-blank text is
    // checked against the address limit.
    if (trim_white_space(*customer.address).empty()) return std::optional<std::string>();
    auto address = wire::required_text_field(*customer.address, "Address", kMaxAddressChars);
    if (!address) return std::move(address).failure();
    return std::optional<std::string>(std::move(*address));
}

Result<std::optional<std::string>> find_order_customer(storage::Connection& connection,
                                                       const CustomerInput& customer) {
    // Names are compared by key, so "Asha  Rao" and "asha rao" count as the same customer.
    const std::string draft_key = customer_name_key(customer.name);
    // The picked customer is kept only when its stored name key and normalised phone both equal
    // the draft's; otherwise the phone-and-name search decides.
    if (customer.customer_id) {
        auto row = connection.query_first("SELECT name,phone FROM customers WHERE id=?",
                                          {*customer.customer_id});
        if (!row) return fail(db_error_text(row.message()));
        if (*row) {
            std::string name;
            std::string phone;
            auto read = wire::RowFields(**row).text("name", name).text("phone", phone).status();
            if (!read) return std::move(read).failure();
            if (customer_name_key(name) == draft_key) {
                // A stored phone that no longer normalises (older data) is simply no match: the
                // user cannot see or mend it from the order screen, so it must not block the
                // order; the phone-and-name search below decides instead.
                auto stored = normalize_mobile_number(phone);
                auto typed = normalize_mobile_number(customer.phone);
                // Unlike the stored phone, the typed phone must normalise, and its failure is
                // returned to the user.
                if (!typed) return std::move(typed).failure();
                if (stored && *stored == *typed) {
                    return std::optional<std::string>(*customer.customer_id);
                }
            }
        }
    }
    auto phone = normalize_mobile_number(customer.phone);
    if (!phone) return std::move(phone).failure();
    // The phone is matched both normalised and as typed (trimmed), so rows stored in either form
    // are found. Ordering by created_at makes the oldest customer with a matching name win.
    auto rows =
        connection.query("SELECT id,name FROM customers WHERE phone IN (?,?) ORDER BY created_at",
                         {*phone, trim_white_space(customer.phone)});
    if (!rows) return fail(db_error_text(rows.message()));
    for (const auto& row : *rows) {
        std::string id;
        std::string name;
        auto read = wire::RowFields(row).text("id", id).text("name", name).status();
        if (!read) return std::move(read).failure();
        // Customers sharing the phone but with a different name key are skipped; with no match the
        // draft has no saved customer.
        if (customer_name_key(name) == draft_key) return std::optional<std::string>(id);
    }
    return std::optional<std::string>();
}

Result<std::int64_t> lookup_order_discount_bp(storage::Connection& connection,
                                              const CustomerInput& customer) {
    auto found = find_order_customer(connection, customer);
    if (!found) return std::move(found).failure();
    // A found customer without an active rule of its own falls through to the shop-wide rule, and
    // with no rule at all the rate is 0.
    if (*found) {
        auto rule = first_rule(connection,
                               "SELECT percent_bp FROM counter_discounts WHERE scope='customer' "
                               "AND customer_id=? AND active=1",
                               {**found});
        if (!rule) return std::move(rule).failure();
        if (*rule) return **rule;
    }
    auto shop = first_rule(
        connection, "SELECT percent_bp FROM counter_discounts WHERE scope='all' AND active=1", {});
    if (!shop) return std::move(shop).failure();
    return shop->value_or(0);
}

Result<Quote> price_order_draft(storage::Connection& connection, const OrderInput& input,
                                SystemTime now) {
    if (input.items.empty()) return fail("Add at least one garment.");
    // Only the address's validity matters here; the checked text is not put into the quote.
    if (auto address = checked_order_address(input.customer); !address) {
        return std::move(address).failure();
    }
    const std::string name = trim_white_space(input.customer.name);
    if (name.empty()) return fail("Enter the customer name.");
    // The name is written into every reply that shows the order: unbounded, it would swell them.
    if (utf8_char_count(name) > kMaxCustomerNameChars) {
        return fail(std::string(kCustomerNameLengthText));
    }
    if (auto phone = normalize_mobile_number(input.customer.phone); !phone) {
        return std::move(phone).failure();
    }
    if (input.items.size() > kMaxOrderLines) {
        return fail("An order can have at most " + std::to_string(kMaxOrderLines) +
                    " different lines.");
    }

    Quote quote;
    for (const auto& item : input.items) {
        // The message's 1 to 200 matches kMaxLineQuantity; changing one means changing the other.
        if (item.quantity < 1 || item.quantity > kMaxLineQuantity) {
            return fail("Garment quantities must be whole numbers from 1 to 200.");
        }
        auto rate = read_rate(connection, item);
        if (!rate) return std::move(rate).failure();
        std::int64_t unit = rate->price_minor;
        // A hand-set price replaces the unit price from 0 up to 1,000,000 paise. The line still
        // keeps the rate-card price beside it, so the two can be told apart.
        if (item.unit_price_override_minor) {
            if (*item.unit_price_override_minor < 0 ||
                *item.unit_price_override_minor > kMaxHandSetPriceMinor) {
                return fail("Enter a price between 0 and 10,000 rupees.");
            }
            unit = *item.unit_price_override_minor;
        }
        // checked_mul and checked_add fail instead of wrapping, and either failure is reported as
        // too large.
        auto line_total = checked_mul(unit, item.quantity);
        if (!line_total) return fail(kTooLargeText);
        auto subtotal = checked_add(quote.subtotal_minor, *line_total);
        if (!subtotal) return fail(kTooLargeText);
        quote.subtotal_minor = *subtotal;
        // The guard keeps the unsigned piece count from wrapping before the limit below is
        // checked.
        if (quote.piece_count > UINT32_MAX - item.quantity) return fail("Too many pieces.");
        quote.piece_count += item.quantity;
        // Both limits are checked after each line is added, so the line that crosses one is
        // refused. For example, three lines of 200 pieces fail on the third line, at 600 pieces.
        if (quote.piece_count > kMaxOrderPieces) {
            return fail("An order can have at most " + std::to_string(kMaxOrderPieces) +
                        " pieces; split it into two orders.");
        }
        if (quote.subtotal_minor > kMaxOrderSubtotalMinor) {
            return fail("This order's total is unusually large; check the quantities.");
        }
        quote.lines.push_back({item.garment_id, item.service_id, rate->garment, rate->service,
                               rate->service_key, item.quantity, unit, rate->price_minor,
                               *line_total, rate->version});
    }

    auto rate_bp = lookup_order_discount_bp(connection, input.customer);
    if (!rate_bp) return std::move(rate_bp).failure();
    // The rate must lie in 0 to 10000 bp (0% to 100%). A negative subtotal is refused because
    // automatic_discount rounds as intended only for non-negative products.
    if (*rate_bp < 0 || *rate_bp > 10000 || quote.subtotal_minor < 0) {
        return fail("The discount is outside the allowed range.");
    }
    const std::int64_t automatic = automatic_discount(quote.subtotal_minor, *rate_bp);
    const std::int64_t manual = input.manual_discount_minor.value_or(0);
    if (manual < 0) return fail("The discount cannot be less than zero.");
    // The manual discount may bring the total down to zero but not below it. For example, a
    // subtotal of 10000 with a 1000 bp rule gives an automatic discount of 1000, so the manual
    // discount may be up to 9000.
    if (manual > quote.subtotal_minor - automatic) {
        return fail("The extra discount cannot be more than the customer owes.");
    }
    quote.discount_percent_bp = *rate_bp;
    // discount_minor holds both discounts together, and the manual part is also kept on its own.
    quote.discount_minor = automatic + manual;
    quote.manual_discount_minor = manual;
    quote.total_minor = quote.subtotal_minor - automatic - manual;
    quote.promised_at = promised_ready_time(now);
    quote.catalogue_version = kOrderCatalogueVersion;
    return quote;
}

}  // namespace tavoline::orders
