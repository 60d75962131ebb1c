// The shop settings argument and reply.

#include <gtest/gtest.h>

#include "records/shop_settings_record.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using wire::testing::compact;
using wire::testing::failure_of;
using wire::testing::parse;

// An object holding just these five keys reads successfully, and the other ten fields take their
// defaults.
constexpr const char* kRequired =
    R"("shopName":"Tavoline","shopAddress":"Main Road","shopPhone":"020 1234","receiptFooter":"Thanks","orderPrefix":"LA")";

// Extra members follow a comma, so an empty argument yields just the base object.
std::string settings_with(const std::string& more) {
    return std::string("{") + kRequired + (more.empty() ? "" : "," + more) + "}";
}

TEST(ShopSettingsArgument, DefaultsOfAnObjectWithTheRequiredKeysOnly) {
    auto settings = read_shop_settings_argument(parse(settings_with("")));
    ASSERT_TRUE(settings) << settings.message();
    EXPECT_EQ(settings->receipt_message, "");
    EXPECT_TRUE(settings->print_shop_name_on_bill && settings->print_shop_address &&
                settings->print_shop_phone && settings->print_customer_phone &&
                settings->print_received_at && settings->print_ready_by);
    EXPECT_FALSE(settings->print_shop_name_on_tags);
    EXPECT_EQ(settings->tag_line, "");
    // The tag length is kept in tenths of a millimetre, so the default 300 is the 30.0 that the
    // reply writes.
    EXPECT_EQ(settings->tag_length_tenths, 300);
}

TEST(ShopSettingsArgument, Refusals) {
    // Every unknown-field message ends with this tail, which lists all 15 accepted keys in reply
    // order. Key names are case-sensitive, which is why "ShopName" is refused.
    const std::string kUnknown =
        "`, expected one of `shopName`, `shopAddress`, `shopPhone`, `receiptFooter`, "
        "`receiptMessage`, `orderPrefix`, `printShopNameOnBill`, `printShopAddress`, "
        "`printShopPhone`, `printCustomerPhone`, `printReceivedAt`, `printReadyBy`, "
        "`printShopNameOnTags`, `tagLine`, `tagLengthMm`";
    struct Case {
        std::string json;
        std::string message;
    };
    // Each case expects the first failure found. A null is refused even for fields that have
    // defaults, and a length with two decimals is refused outright rather than rounded.
    const Case cases[] = {
        {R"({"shopName":"x","shopPhone":"p","receiptFooter":"f"})", "missing field `shopAddress`"},
        {settings_with(R"("ShopName":"x")"), "unknown field `ShopName" + kUnknown},
        {settings_with(R"("zzz":1)"), "unknown field `zzz" + kUnknown},
        // shopName is visited before "shopNameX" but after "aaa".
        {R"({"shopName":5,"aaa":1})", "unknown field `aaa" + kUnknown},
        {R"({"shopName":5,"shopNameX":1})", "invalid type: integer `5`, expected a string"},
        {settings_with(R"("printShopNameOnBill":1)"),
         "invalid type: integer `1`, expected a boolean"},
        {settings_with(R"("printShopNameOnBill":null)"), "invalid type: null, expected a boolean"},
        {settings_with(R"("receiptMessage":null)"), "invalid type: null, expected a string"},
        {settings_with(R"("tagLengthMm":null)"), "invalid type: null, expected f64"},
        {settings_with(R"("tagLengthMm":30.04)"), "tag length must use at most one decimal place"},
        {"null", "invalid type: null, expected struct ShopSettings"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(failure_of(read_shop_settings_argument(parse(c.json))), c.message) << c.json;
    }
}

TEST(ShopSettingsArgument, ArrayForm) {
    // In the array form, fields are taken by position. Six elements fill the six text fields, and
    // every flag and the tag length keep their defaults.
    auto six = read_shop_settings_argument(parse(R"(["n","a","p","f","m","LA"])"));
    ASSERT_TRUE(six) << six.message();
    EXPECT_EQ(six->receipt_message, "m");
    EXPECT_EQ(six->order_prefix, "LA");
    EXPECT_TRUE(six->print_ready_by);
    EXPECT_EQ(six->tag_length_tenths, 300);

    EXPECT_EQ(failure_of(read_shop_settings_argument(parse(R"(["n","a","p","f"])"))),
              "invalid length 5, expected struct ShopSettings with 15 elements");
    EXPECT_EQ(failure_of(read_shop_settings_argument(parse(R"(["n","a"])"))),
              "invalid length 2, expected struct ShopSettings with 15 elements");
    // An array longer than the 15 fields is refused.
    EXPECT_EQ(failure_of(read_shop_settings_argument(parse(
                  R"(["n","a","p","f","m","LA",true,true,true,true,true,true,false,"t",32.5,0])"))),
              "invalid length 16, expected fewer elements in array");
    // All 15 positions are set here: position 7 turns off the bill name, position 13 turns on the
    // tag name, and 32.5 mm becomes 325 tenths.
    auto fifteen = read_shop_settings_argument(
        parse(R"(["n","a","p","f","m","LA",false,true,true,true,true,true,true,"t",32.5])"));
    ASSERT_TRUE(fifteen);
    EXPECT_FALSE(fifteen->print_shop_name_on_bill);
    EXPECT_TRUE(fifteen->print_shop_name_on_tags);
    EXPECT_EQ(fifteen->tag_length_tenths, 325);
}

// The reply keeps a fixed key order, writes the non-ASCII footer as it is with only the newline
// escaped, and reads back equal to the record it came from.
TEST(ShopSettingsReply, GoldenAndReadsBackToTheSameRecord) {
    ShopSettings settings;
    settings.shop_name = "Tavoline";
    settings.shop_address = "Main Road";
    settings.shop_phone = "020 1234";
    settings.receipt_footer = "अटी\nThanks";
    settings.order_prefix = "LA";
    settings.print_shop_phone = false;
    settings.tag_line = "Handle with care";
    settings.tag_length_tenths = 325;
    std::string text = compact(settings);
    EXPECT_EQ(text,
              R"({"shopName":"Tavoline","shopAddress":"Main Road","shopPhone":"020 1234",)"
              R"("receiptFooter":"अटी\nThanks","receiptMessage":"","orderPrefix":"LA",)"
              R"("printShopNameOnBill":true,"printShopAddress":true,"printShopPhone":false,)"
              R"("printCustomerPhone":true,"printReceivedAt":true,"printReadyBy":true,)"
              R"("printShopNameOnTags":false,"tagLine":"Handle with care","tagLengthMm":32.5})");
    auto back = read_shop_settings_argument(parse(text));
    ASSERT_TRUE(back) << back.message();
    EXPECT_EQ(*back, settings);

    // The bounds of the 16-bit tenths, 0 and 65535 (6553.5 mm), also survive being written as
    // millimetres with one decimal and read back.
    for (std::uint16_t tenths : std::initializer_list<std::uint16_t>{0, 1, 300, 2000, 65535}) {
        settings.tag_length_tenths = tenths;
        auto again = read_shop_settings_argument(parse(compact(settings)));
        ASSERT_TRUE(again) << tenths;
        EXPECT_EQ(again->tag_length_tenths, tenths);
    }
    settings.tag_length_tenths = 300;
    // Whole millimetres keep a ".0", so 300 tenths is written as 30.0.
    EXPECT_NE(compact(settings).find(R"("tagLengthMm":30.0})"), std::string::npos);
}

}  // namespace
}  // namespace tavoline::records
