#pragma once
// One batch of rate-card edits: renamed, re-pictured, removed or restored garments and services,
// new ones, and prices of garment x service pairs.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline::records {

struct RateCardRowEdit {
    std::string id;
    std::optional<std::string> name;     // none keeps the name
    std::optional<std::string> picture;  // none keeps the picture; "" means no picture
    bool removed = false;
};

struct RateCardNewRow {
    std::string ref;  // by which prices may name the new row
    std::string name;
    std::optional<std::string> picture;
};

struct RateCardPrice {
    std::string garment_id;                   // or the ref of a new garment
    std::string service_id;                   // or the ref of a new service
    std::optional<std::int64_t> price_minor;  // none takes the pair off sale
};

struct RateCardChanges {
    std::vector<RateCardRowEdit> garments;
    std::vector<RateCardRowEdit> services;
    std::vector<RateCardNewRow> new_garments;
    std::vector<RateCardNewRow> new_services;
    std::vector<RateCardPrice> prices;
};

Result<RateCardRowEdit> read_rate_card_row_edit(const wire::Json& value);
Result<RateCardNewRow> read_rate_card_new_row(const wire::Json& value);
Result<RateCardPrice> read_rate_card_price(const wire::Json& value);

// The `changes` of counter_save_rate_card.
Result<RateCardChanges> read_rate_card_changes_argument(const wire::Json& value);

}  // namespace tavoline::records
