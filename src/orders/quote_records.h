#pragma once
// The priced draft of an order. It is the reply of counter_quote_order, comes back unchanged as
// the reviewed quote of a save, and its text is part of the saved order's fingerprint.

#include <cstdint>
#include <string>
#include <vector>

#include "support/result.h"
#include "wire/json_value.h"
#include "wire/json_writer.h"
#include "wire/record_reader.h"

namespace tavoline::orders {

struct QuoteLine {
    std::string garment_id;
    std::string service_id;
    std::string garment;
    std::string service;
    std::string service_key;
    std::uint32_t quantity = 0;
    std::int64_t unit_price_minor = 0;
    std::int64_t list_price_minor = 0;
    std::int64_t line_total_minor = 0;
    std::int64_t rate_version = 0;

    // Every member, texts byte for byte.
    bool operator==(const QuoteLine&) const = default;
};

struct Quote {
    std::vector<QuoteLine> lines;
    std::int64_t subtotal_minor = 0;
    std::int64_t discount_percent_bp = 0;
    std::int64_t discount_minor = 0;
    std::int64_t manual_discount_minor = 0;
    std::int64_t total_minor = 0;
    std::uint32_t piece_count = 0;
    std::string promised_at;
    std::string catalogue_version;

    // The save compares the quote it computes afresh with the reviewed one: every member, the
    // lines position by position.
    bool operator==(const Quote&) const = default;
};

Result<QuoteLine> read_quote_line(const wire::Json& value);
// A missing manualDiscountMinor counts as 0; every other member is required.
Result<Quote> read_quote(const wire::Json& value);

void write_json(wire::JsonWriter& out, const QuoteLine& line);
void write_json(wire::JsonWriter& out, const Quote& quote);

// The one tables of the records' fields, which read them, write them and type them for the
// interface.
const wire::RecordDescription<QuoteLine>& quote_line_fields();
const wire::RecordDescription<Quote>& quote_fields();

}  // namespace tavoline::orders
