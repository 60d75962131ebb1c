#include "orders/quote_records.h"

#include "wire/record_reader.h"
#include "wire/reply_encoder.h"

namespace tavoline::records {

const RecordDescription<QuoteLine>& quote_line_fields() {
    using R = QuoteLine;
    static const RecordDescription<R> description{
        "QuoteLine",
        {
            required("garmentId", &R::garment_id, read_text),
            required("serviceId", &R::service_id, read_text),
            required("garment", &R::garment, read_text),
            required("service", &R::service, read_text),
            required("serviceKey", &R::service_key, read_text),
            required("quantity", &R::quantity, read_u32),
            required("unitPriceMinor", &R::unit_price_minor, read_i64),
            required("listPriceMinor", &R::list_price_minor, read_i64),
            required("lineTotalMinor", &R::line_total_minor, read_i64),
            required("rateVersion", &R::rate_version, read_i64),
        }};
    return description;
}

const RecordDescription<Quote>& quote_fields() {
    using R = Quote;
    static const RecordDescription<R> description{
        "Quote",
        {
            required("lines", &R::lines, list_of(read_quote_line)),
            required("subtotalMinor", &R::subtotal_minor, read_i64),
            required("discountPercentBp", &R::discount_percent_bp, read_i64),
            required("discountMinor", &R::discount_minor, read_i64),
            // Unlike the order's manual discount, null is refused here.
            defaulted("manualDiscountMinor", &R::manual_discount_minor, read_i64, std::int64_t{0}),
            required("totalMinor", &R::total_minor, read_i64),
            required("pieceCount", &R::piece_count, read_u32),
            required("promisedAt", &R::promised_at, read_text),
            required("catalogueVersion", &R::catalogue_version, read_text),
        }};
    return description;
}

Result<QuoteLine> read_quote_line(const Json& value) {
    return read_record(quote_line_fields(), value);
}

Result<Quote> read_quote(const Json& value) {
    return read_record(quote_fields(), value);
}

void write_json(JsonWriter& out, const QuoteLine& line) {
    write_record(out, quote_line_fields(), line);
}

void write_json(JsonWriter& out, const Quote& quote) {
    write_record(out, quote_fields(), quote);
}

}  // namespace tavoline::records
