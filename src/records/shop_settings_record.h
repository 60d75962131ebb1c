#pragma once
// The fifteen shop settings as they cross the command interface: the argument of
// counter_save_shop_settings and the reply of both shop-settings commands. A reply sent back
// unchanged reads to the same record.

#include <cstdint>
#include <string>

#include "support/result.h"
#include "wire/json_value.h"
#include "wire/json_writer.h"
#include "wire/record_reader.h"

namespace tavoline::records {

struct ShopSettings {
    std::string shop_name;
    std::string shop_address;
    std::string shop_phone;
    std::string receipt_footer;
    std::string receipt_message;
    std::string order_prefix;
    bool print_shop_name_on_bill = true;
    bool print_shop_address = true;
    bool print_shop_phone = true;
    bool print_customer_phone = true;
    bool print_received_at = true;
    bool print_ready_by = true;
    bool print_shop_name_on_tags = false;
    std::string tag_line;
    std::uint16_t tag_length_tenths = 300;  // tagLengthMm, in tenths of a millimetre

    bool operator==(const ShopSettings&) const = default;
};

// The `settings` argument: unlike other records it refuses keys it does not declare.
Result<ShopSettings> read_shop_settings_argument(const wire::Json& value);

void write_json(wire::JsonWriter& out, const ShopSettings& settings);

// The one table of the record's fields, which reads it, writes it and types it for the interface.
const wire::RecordDescription<ShopSettings>& shop_settings_fields();

}  // namespace tavoline::records
