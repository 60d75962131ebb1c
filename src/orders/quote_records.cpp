/*
 * Reads and writes quotes and their lines as JSON through one field table per record type. Each
 * table is built on first use and shared by reading and writing, so field names match on both
 * sides. read_quote reads each line through read_quote_line, which uses the line table, so a line
 * parses the same whether alone or inside a quote.
 */
#include "orders/quote_records.h"

#include "wire/record_reader.h"
#include "wire/reply_encoder.h"

namespace tavoline::orders {

// The table is built once, on the first call, as a function-local static, and every later call
// returns that same table.
const wire::RecordDescription<QuoteLine>& quote_line_fields() {
    using R = QuoteLine;
    // These JSON names are the wire names, so renaming one changes both what a client must send
    // and what it receives.
    static const wire::RecordDescription<R> description{
        "QuoteLine",
        {
            wire::required("garmentId", &R::garment_id, wire::read_text),
            wire::required("serviceId", &R::service_id, wire::read_text),
            wire::required("garment", &R::garment, wire::read_text),
            wire::required("service", &R::service, wire::read_text),
            wire::required("serviceKey", &R::service_key, wire::read_text),
            wire::required("quantity", &R::quantity, wire::read_u32),
            wire::required("unitPriceMinor", &R::unit_price_minor, wire::read_i64),
            wire::required("listPriceMinor", &R::list_price_minor, wire::read_i64),
            wire::required("lineTotalMinor", &R::line_total_minor, wire::read_i64),
            wire::required("rateVersion", &R::rate_version, wire::read_i64),
        }};
    return description;
}

const wire::RecordDescription<Quote>& quote_fields() {
    using R = Quote;
    // The lines are read with read_quote_line as the element reader, so one bad line fails the
    // whole quote.
    static const wire::RecordDescription<R> description{
        "Quote",
        {
            wire::required("lines", &R::lines, wire::list_of(read_quote_line)),
            wire::required("subtotalMinor", &R::subtotal_minor, wire::read_i64),
            wire::required("discountPercentBp", &R::discount_percent_bp, wire::read_i64),
            wire::required("discountMinor", &R::discount_minor, wire::read_i64),
            // Unlike the order's manual discount, null is refused here.
            wire::defaulted("manualDiscountMinor", &R::manual_discount_minor, wire::read_i64,
                            std::int64_t{0}),
            wire::required("totalMinor", &R::total_minor, wire::read_i64),
            wire::required("pieceCount", &R::piece_count, wire::read_u32),
            wire::required("promisedAt", &R::promised_at, wire::read_text),
            wire::required("catalogueVersion", &R::catalogue_version, wire::read_text),
        }};
    return description;
}

Result<QuoteLine> read_quote_line(const wire::Json& value) {
    return wire::read_record(quote_line_fields(), value);
}

Result<Quote> read_quote(const wire::Json& value) {
    return wire::read_record(quote_fields(), value);
}

void write_json(wire::JsonWriter& out, const QuoteLine& line) {
    wire::write_record(out, quote_line_fields(), line);
}

// Writes the quote through the same table read_quote reads with, with each line written by the
// same line table.
void write_json(wire::JsonWriter& out, const Quote& quote) {
    wire::write_record(out, quote_fields(), quote);
}

}  // namespace tavoline::orders
