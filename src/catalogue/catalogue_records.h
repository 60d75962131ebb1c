#pragma once
// The catalogue snapshot and the discount rules.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/sqlite_connection.h"
#include "support/result.h"
#include "wire/json_value.h"
#include "wire/json_writer.h"

namespace tavoline::records {

// Garments, services and rates as row objects (generic objects, keys in byte order; the 0/1
// flags stay numbers).
struct CatalogueSnapshot {
    std::vector<wire::Json> garments;
    std::vector<wire::Json> services;
    std::vector<wire::Json> rates;
};

struct DiscountRule {
    std::string id;
    std::string scope;  // "all" or "customer"
    std::optional<std::string> customer_id;
    std::optional<std::string> customer_name;
    std::optional<std::string> customer_phone;
    std::int64_t percent_bp = 0;
    std::string label;
    bool active = false;
};

// A row of the discount list (id, scope, customer_id, customer_name, customer_phone, percent_bp,
// label, active), or the database error text of its first unreadable column.
Result<DiscountRule> decode_discount_rule_row(const storage::Row& row);

void write_json(wire::JsonWriter& out, const CatalogueSnapshot& snapshot);
void write_json(wire::JsonWriter& out, const DiscountRule& rule);

}  // namespace tavoline::records
