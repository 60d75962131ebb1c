/*
 * Declares the one field table for ShopSettings, which both the argument reader and the JSON
 * writer use, so their keys, defaults and tag-length conversion always agree. Required fields must
 * be present in the argument. Defaulted fields take the value given in the table when they are
 * absent. Keys the table does not declare are refused.
 */
#include "records/shop_settings_record.h"

#include "documents/tag_length.h"
#include "wire/record_reader.h"
#include "wire/value_readers.h"

namespace tavoline::records {

const wire::RecordDescription<ShopSettings>& shop_settings_fields() {
    using R = ShopSettings;
    // The tag length has its own reader and writer because the record holds tenths while the key
    // is in millimetres; its default of 300 is 30.0 mm, the same as the struct's initialiser. The
    // other defaults also match the struct, so an absent key reads the same as a default-built
    // record.
    static const wire::RecordDescription<R> description{
        "ShopSettings",
        {
            wire::required("shopName", &R::shop_name, wire::read_text),
            wire::required("shopAddress", &R::shop_address, wire::read_text),
            wire::required("shopPhone", &R::shop_phone, wire::read_text),
            wire::required("receiptFooter", &R::receipt_footer, wire::read_text),
            wire::defaulted("receiptMessage", &R::receipt_message, wire::read_text, std::string()),
            wire::required("orderPrefix", &R::order_prefix, wire::read_text),
            wire::defaulted("printShopNameOnBill", &R::print_shop_name_on_bill, wire::read_bool,
                            true),
            wire::defaulted("printShopAddress", &R::print_shop_address, wire::read_bool, true),
            wire::defaulted("printShopPhone", &R::print_shop_phone, wire::read_bool, true),
            wire::defaulted("printCustomerPhone", &R::print_customer_phone, wire::read_bool, true),
            wire::defaulted("printReceivedAt", &R::print_received_at, wire::read_bool, true),
            wire::defaulted("printReadyBy", &R::print_ready_by, wire::read_bool, true),
            wire::defaulted("printShopNameOnTags", &R::print_shop_name_on_tags, wire::read_bool,
                            false),
            wire::defaulted("tagLine", &R::tag_line, wire::read_text, std::string()),
            wire::defaulted("tagLengthMm", &R::tag_length_tenths, documents::read_tag_length_mm,
                            std::uint16_t{300}, documents::write_tag_length_mm),
        },
        wire::UndeclaredKeys::refuse};
    return description;
}

// Failures from read_record, such as a missing required key, a value of the wrong type or an
// undeclared key, are returned unchanged.
Result<ShopSettings> read_shop_settings_argument(const wire::Json& value) {
    return wire::read_record(shop_settings_fields(), value);
}

void write_json(wire::JsonWriter& out, const ShopSettings& settings) {
    wire::write_record(out, shop_settings_fields(), settings);
}

}  // namespace tavoline::records
