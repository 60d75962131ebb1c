#include "orders/quote_records.h"

#include "wire/record_reader.h"
#include "wire/reply_encoder.h"

namespace tavoline::records {

Result<QuoteLine> read_quote_line(const Json& value) {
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
    return read_record(description, value);
}

Result<Quote> read_quote(const Json& value) {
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
    return read_record(description, value);
}

void write_json(JsonWriter& out, const QuoteLine& line) {
    out.begin_object();
    out.key("garmentId").value(line.garment_id);
    out.key("serviceId").value(line.service_id);
    out.key("garment").value(line.garment);
    out.key("service").value(line.service);
    out.key("serviceKey").value(line.service_key);
    out.key("quantity").value(line.quantity);
    out.key("unitPriceMinor").value(line.unit_price_minor);
    out.key("listPriceMinor").value(line.list_price_minor);
    out.key("lineTotalMinor").value(line.line_total_minor);
    out.key("rateVersion").value(line.rate_version);
    out.end_object();
}

void write_json(JsonWriter& out, const Quote& quote) {
    out.begin_object();
    out.key("lines");
    write_json(out, quote.lines);
    out.key("subtotalMinor").value(quote.subtotal_minor);
    out.key("discountPercentBp").value(quote.discount_percent_bp);
    out.key("discountMinor").value(quote.discount_minor);
    out.key("manualDiscountMinor").value(quote.manual_discount_minor);
    out.key("totalMinor").value(quote.total_minor);
    out.key("pieceCount").value(quote.piece_count);
    out.key("promisedAt").value(quote.promised_at);
    out.key("catalogueVersion").value(quote.catalogue_version);
    out.end_object();
}

}  // namespace tavoline::records
