#include "records/shop_settings_record.h"

#include "documents/tag_length.h"
#include "wire/record_reader.h"
#include "wire/value_readers.h"

namespace tavoline::records {

Result<ShopSettings> read_shop_settings_argument(const Json& value) {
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
            defaulted("tagLengthMm", &R::tag_length_tenths, read_tag_length_mm, std::uint16_t{300}),
        },
        UndeclaredKeys::refuse};
    return read_record(description, value);
}

void write_json(JsonWriter& out, const ShopSettings& s) {
    out.begin_object();
    out.key("shopName").value(s.shop_name);
    out.key("shopAddress").value(s.shop_address);
    out.key("shopPhone").value(s.shop_phone);
    out.key("receiptFooter").value(s.receipt_footer);
    out.key("receiptMessage").value(s.receipt_message);
    out.key("orderPrefix").value(s.order_prefix);
    out.key("printShopNameOnBill").value(s.print_shop_name_on_bill);
    out.key("printShopAddress").value(s.print_shop_address);
    out.key("printShopPhone").value(s.print_shop_phone);
    out.key("printCustomerPhone").value(s.print_customer_phone);
    out.key("printReceivedAt").value(s.print_received_at);
    out.key("printReadyBy").value(s.print_ready_by);
    out.key("printShopNameOnTags").value(s.print_shop_name_on_tags);
    out.key("tagLine").value(s.tag_line);
    out.key("tagLengthMm");
    write_tag_length_mm(out, s.tag_length_tenths);
    out.end_object();
}

}  // namespace tavoline::records
