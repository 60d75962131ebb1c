// The shop settings as rows of app_settings, and the bill header made from them.

#include <gtest/gtest.h>

#include "records/shop_settings_rows.h"
#include "testing/json_helpers.h"

namespace tavoline::records {
namespace {

using wire::testing::compact;

// With no rows at all, the name falls back to Tavoline, the prefix to LA, every bill flag to on,
// tag printing of the name to off, and the tag length to 30.0 mm.
TEST(ShopSettingsRows, AnEmptyTableReadsTheDefaults) {
    EXPECT_EQ(compact(shop_settings_from_rows({})),
              R"({"shopName":"Tavoline","shopAddress":"","shopPhone":"","receiptFooter":"",)"
              R"("receiptMessage":"","orderPrefix":"LA","printShopNameOnBill":true,)"
              R"("printShopAddress":true,"printShopPhone":true,"printCustomerPhone":true,)"
              R"("printReceivedAt":true,"printReadyBy":true,"printShopNameOnTags":false,)"
              R"("tagLine":"","tagLengthMm":30.0})");
}

TEST(ShopSettingsRows, StoredTextsAreTrimmedAndBlankOnesFallBack) {
    // Spaces, tabs and newlines are trimmed from both ends, while a newline inside the footer
    // stays. A value left blank after trimming falls back to its default, and for a repeated key
    // only the first row counts.
    auto s = shop_settings_from_rows({{"shop_name", "  \t"},
                                      {"shop_address", "  Main Road \n"},
                                      {"receipt_footer", " Thanks\nvisit again "},
                                      {"order_prefix", " "},
                                      {"shop_address", "second row is not read"}});
    EXPECT_EQ(s.shop_name, "Tavoline");
    EXPECT_EQ(s.shop_address, "Main Road");
    EXPECT_EQ(s.receipt_footer, "Thanks\nvisit again");
    EXPECT_EQ(s.order_prefix, "LA");
    // A prefix the save would refuse reads as the default; one it accepts reads as it saves.
    EXPECT_EQ(shop_settings_from_rows({{"order_prefix", "LA-1"}}).order_prefix, "LA");
    EXPECT_EQ(shop_settings_from_rows({{"order_prefix", "ab1"}}).order_prefix, "AB1");
}

TEST(ShopSettingsRows, Flags) {
    struct Case {
        const char* stored;
        bool read;
    };
    // After trimming, only "1" and exact lowercase "true" read as set; "TRUE" and "yes" do not. An
    // empty value reads as the default passed in, which is true here.
    const Case cases[] = {{"1", true},    {"true", true}, {" true ", true}, {"TRUE", false},
                          {"yes", false}, {"0", false},   {"false", false}, {"", true}};
    for (const auto& c : cases) {
        EXPECT_EQ(setting_flag({{"print_shop_phone", c.stored}}, "print_shop_phone", true), c.read)
            << '"' << c.stored << '"';
    }
    // The same empty value with this flag's false default reads as off.
    EXPECT_FALSE(
        shop_settings_from_rows({{"print_shop_name_on_tags", ""}}).print_shop_name_on_tags);
}

TEST(ShopSettingsRows, StoredTagLength) {
    struct Case {
        const char* stored;
        int tenths;
    };
    // Stored readings are rounded to tenths rather than refused: 52.25 gives 523. Sign and
    // exponent forms parse, so "+45" and "4.5e1" give 450. 29.9, 200.1, infinities, NaN, blank
    // text and trailing junk all fall back to 300, while 200 itself gives 2000.
    const Case cases[] = {{"52.5", 525}, {"52.25", 523}, {"30.04", 300}, {"200", 2000},
                          {"+45", 450},  {"4.5e1", 450}, {"29.9", 300},  {"200.1", 300},
                          {"abc", 300},  {"inf", 300},   {"nan", 300},   {"", 300},
                          {"52.5x", 300}};
    for (const auto& c : cases) {
        EXPECT_EQ(shop_settings_from_rows({{"tag_length_mm", c.stored}}).tag_length_tenths,
                  c.tenths)
            << c.stored;
    }
}

// Writing gives exactly 15 rows in a fixed order. Flags are written as "true" or "false" and the
// length with one decimal, and the rows read back into an equal record.
TEST(ShopSettingsRows, WrittenRowsReadBackTheSameRecord) {
    ShopSettings s;
    s.shop_name = "Tavoline Dry Clean";
    s.receipt_footer = "Thanks\n\nvisit again";
    s.order_prefix = "AB12";
    s.print_shop_phone = false;
    s.print_shop_name_on_tags = true;
    s.tag_length_tenths = 2000;
    auto rows = shop_settings_to_rows(s);
    ASSERT_EQ(rows.size(), 15u);
    EXPECT_EQ(rows[8], (std::pair<std::string, std::string>{"print_shop_phone", "false"}));
    EXPECT_EQ(rows[14], (std::pair<std::string, std::string>{"tag_length_mm", "200.0"}));
    std::vector<SettingRow> stored;
    for (auto& [key, value] : rows) stored.push_back({key, value});
    EXPECT_EQ(shop_settings_from_rows(stored), s);
    s.tag_length_tenths = 300;
    EXPECT_EQ(shop_settings_to_rows(s)[14].second, "30.0");
}

// The prefix is trimmed and upper-cased with full case mapping before its length is counted. So
// "ßßß" becomes six letters and passes, "ßßßß" becomes eight and fails, and "é" is refused
// outright.
TEST(ShopSettingsRows, PrefixRule) {
    struct Case {
        const char* text;
        const char* prefix;  // "" when refused
    };
    const Case cases[] = {{" ab12 ", "AB12"}, {"ßßß", "SSSSSS"}, {"ﬀ", "FF"},  {"", ""},
                          {"ABCDEFG", ""},    {"A-1", ""},       {"ßßßß", ""}, {"é", ""}};
    for (const auto& c : cases) {
        auto prefix = check_order_prefix(c.text);
        if (*c.prefix == '\0') {
            EXPECT_EQ(wire::testing::failure_of(prefix),
                      "The bill number prefix must be 1 to 6 letters or digits.")
                << c.text;
        } else {
            // On an unexpected refusal the message is compared instead, so the failing text shows
            // in the output.
            EXPECT_EQ(prefix ? *prefix : prefix.message(), c.prefix) << c.text;
        }
    }
}

// The header keeps the 60-character name and the 600-character footer whole but cuts the address
// to its first 200 characters. The print flags carry over to the show_ fields.
TEST(ShopSettingsRows, BillHeader) {
    ShopSettings s;
    s.shop_name = std::string(60, 'n');
    s.shop_address = std::string(250, 'a');
    s.receipt_footer = std::string(600, 'f');
    s.print_customer_phone = false;
    s.order_prefix = "LA";
    documents::BillHeader header = bill_header_from_settings(s);
    EXPECT_EQ(header.shop_name, s.shop_name);
    EXPECT_EQ(header.address, std::string(200, 'a'));
    // The footer the settings may hold is kept whole.
    EXPECT_EQ(header.footer, s.receipt_footer);
    EXPECT_FALSE(header.show_customer_phone);
    EXPECT_TRUE(header.show_ready_by);
}

}  // namespace
}  // namespace tavoline::records
