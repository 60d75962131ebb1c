/*
 * Turns discount-rule rows into records and writes snapshots and rules as JSON objects. Decoding
 * chains one read per column and takes the chain's status. Writing emits a fixed set of keys in a
 * fixed order, in camelCase, while the columns stay in snake_case.
 */
#include "catalogue/catalogue_records.h"

#include "wire/reply_encoder.h"
#include "wire/row_fields.h"

namespace tavoline::records {

Result<DiscountRule> decode_discount_rule_row(const storage::Row& row) {
    DiscountRule rule;
    std::int64_t active = 0;
    // The chain runs every listed read against the row, and status() reports how the chain went.
    // Only on success are the fields of `rule` used.
    auto read = wire::RowFields(row)
                    .text("id", rule.id)
                    .text("scope", rule.scope)
                    .optional_text("customer_id", rule.customer_id)
                    .optional_text("customer_name", rule.customer_name)
                    .optional_text("customer_phone", rule.customer_phone)
                    .integer("percent_bp", rule.percent_bp)
                    .text("label", rule.label)
                    .integer("active", active)
                    .status();
    if (!read) return std::move(read).failure();
    // `active` is read as an integer and converted afterwards, so only exactly 1 gives true: a
    // stored 2 gives false rather than an error.
    rule.active = active == 1;
    return rule;
}

void write_json(wire::JsonWriter& out, const CatalogueSnapshot& snapshot) {
    out.begin_object();
    // The three lists go out under these keys in this order, each through the write_json overload
    // for a list of row objects.
    out.key("garments");
    write_json(out, snapshot.garments);
    out.key("services");
    write_json(out, snapshot.services);
    out.key("rates");
    write_json(out, snapshot.rates);
    out.end_object();
}

void write_json(wire::JsonWriter& out, const DiscountRule& rule) {
    out.begin_object();
    // These key names are the reply's field names and must match what the interface reads for a
    // discount rule.
    out.key("id").value(rule.id);
    out.key("scope").value(rule.scope);
    out.key("customerId").value(rule.customer_id);
    out.key("customerName").value(rule.customer_name);
    out.key("customerPhone").value(rule.customer_phone);
    out.key("percentBp").value(rule.percent_bp);
    out.key("label").value(rule.label);
    out.key("active").value(rule.active);
    out.end_object();
}

}  // namespace tavoline::records
