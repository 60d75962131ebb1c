#include "records/shop_settings_record.h"

#include "documents/tag_length.h"
#include "wire/record_reader.h"
#include "wire/value_readers.h"

namespace tavoline::records {

const RecordDescription<ShopSettings>& shop_settings_fields() {
    using R = ShopSettings;
    static const RecordDescription<R> description{
        "ShopSettings",
        {
            required("shopName", &R::shop_name, read_text),
            required("shopAddress", &R::shop_address, read_text),
            required("shopPhone", &R::shop_phone, read_text),
            required("receiptFooter", &R::receipt_footer, read_text),
            defaulted("receiptMessage", &R::receipt_message, read_text, std::string()),
            required("orderPrefix", &R::order_prefix, read_text),
            defaulted("printShopNameOnBill", &R::print_shop_name_on_bill, read_bool, true),
            defaulted("printShopAddress", &R::print_shop_address, read_bool, true),
            defaulted("printShopPhone", &R::print_shop_phone, read_bool, true),
            defaulted("printCustomerPhone", &R::print_customer_phone, read_bool, true),
            defaulted("printReceivedAt", &R::print_received_at, read_bool, true),
            defaulted("printReadyBy", &R::print_ready_by, read_bool, true),
            defaulted("printShopNameOnTags", &R::print_shop_name_on_tags, read_bool, false),
            defaulted("tagLine", &R::tag_line, read_text, std::string()),
            defaulted("tagLengthMm", &R::tag_length_tenths, read_tag_length_mm, std::uint16_t{300},
                      write_tag_length_mm),
        },
        UndeclaredKeys::refuse};
    return description;
}

Result<ShopSettings> read_shop_settings_argument(const Json& value) {
    return read_record(shop_settings_fields(), value);
}

void write_json(JsonWriter& out, const ShopSettings& settings) {
    write_record(out, shop_settings_fields(), settings);
}

}  // namespace tavoline::records
