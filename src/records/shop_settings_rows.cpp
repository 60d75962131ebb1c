/*
 * Converts shop settings between app_settings rows of key/value text and the ShopSettings record,
 * and holds the order-prefix rule. Reading never fails: every value is trimmed, and anything
 * absent, blank or unusable becomes a default. shop_settings_to_rows pairs its values with
 * kShopSettingKeys by position. bill_header_from_settings cuts the shop's texts to the limits a
 * bill header uses.
 */
#include "records/shop_settings_rows.h"

#include <charconv>
#include <cmath>
#include <optional>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "support/unicode_text.h"
#include "support/utf8.h"
#include "wire/row_fields.h"

namespace tavoline::records {
namespace {

constexpr const char* kDefaultShopName = "Tavoline";
constexpr const char* kDefaultOrderPrefix = "LA";
constexpr std::uint16_t kDefaultTagTenths = 300;
// Both limits are passed to utf8_prefix; the footer is allowed a longer cut than the other header
// texts.
constexpr std::size_t kHeaderTextLimit = 200;
constexpr std::size_t kHeaderFooterLimit = 600;
constexpr std::size_t kMaxPrefix = 6;

// A linear search where the first row with the key wins, so a duplicated key reads as its first
// occurrence in query order.
const SettingRow* find_row(const std::vector<SettingRow>& rows, std::string_view key) {
    for (const auto& row : rows) {
        if (row.key == key) return &row;
    }
    return nullptr;
}

std::string stored_text(const std::vector<SettingRow>& rows, std::string_view key) {
    const SettingRow* row = find_row(rows, key);
    // An absent row and a blank value both give the empty string.
    return row ? trim_white_space(row->value) : std::string();
}

// A decimal number of millimetres from 30 to 200, in tenths; anything else gives 30.0 mm.
std::uint16_t stored_tag_tenths(const std::vector<SettingRow>& rows) {
    std::string text = stored_text(rows, "tag_length_mm");
    std::string_view digits = text;
    // from_chars does not accept a leading '+', so one is removed. "+-5" keeps its '+' and fails,
    // and a lone "+" stays too short to strip.
    if (digits.size() > 1 && digits.front() == '+' && digits[1] != '-') digits.remove_prefix(1);
    double millimetres = 0;
    // The general format accepts both fixed and scientific forms; for example "4.5e1" reads as 45.
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), millimetres,
                                        std::chars_format::general);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() ||
        !std::isfinite(millimetres) || millimetres < 30 || millimetres > 200) {
        return kDefaultTagTenths;
    }
    // The accepted range of 30 to 200 mm becomes 300 to 2000 tenths, which fits a uint16.
    return static_cast<std::uint16_t>(std::round(millimetres * 10));
}

std::string tenths_text(std::uint16_t tenths) {
    // For example, 453 gives "45.3" and 300 gives "30.0", which is text stored_tag_tenths reads
    // back to the same value.
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string flag_text(bool flag) {
    return flag ? "true" : "false";
}

std::string first_chars(const std::string& text, std::size_t limit) {
    return std::string(utf8_prefix(text, limit));
}

}  // namespace

Result<std::string> check_order_prefix(std::string_view text) {
    std::string trimmed = trim_white_space(text);
    std::string upper;
    // Upper-casing uses ICU's root locale. For example, " la1 " becomes "LA1", and letters outside
    // ASCII stay outside it and then fail the byte check.
    icu::UnicodeString::fromUTF8(
        icu::StringPiece(trimmed.data(), static_cast<std::int32_t>(trimmed.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(upper);
    // The length is counted in bytes of the upper-cased text.
    bool usable = !upper.empty() && upper.size() <= kMaxPrefix;
    // Any byte outside A-Z and 0-9, including any byte of a multi-byte character, makes the prefix
    // unusable.
    for (char c : upper) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) usable = false;
    }
    if (!usable) {
        return fail("The bill number prefix must be 1 to " + std::to_string(kMaxPrefix) +
                    " letters or digits.");
    }
    return upper;
}

Result<SettingRow> decode_setting_row(const storage::Row& row) {
    SettingRow setting;
    // The key is read first, then the value, and status() reports the first failure.
    auto read = wire::RowFields(row).text("key", setting.key).text("value", setting.value).status();
    if (!read) return std::move(read).failure();
    return setting;
}

bool setting_flag(const std::vector<SettingRow>& rows, std::string_view key, bool fallback) {
    const SettingRow* row = find_row(rows, key);
    if (!row) return fallback;
    std::string value = trim_white_space(row->value);
    if (value.empty()) return fallback;
    // The match is exact and case-sensitive, so "TRUE" and "yes" are off.
    return value == "1" || value == "true";
}

records::ShopSettings shop_settings_from_rows(const std::vector<SettingRow>& rows) {
    records::ShopSettings s;
    s.shop_name = stored_text(rows, "shop_name");
    // A blank shop name falls back to the default name, so the record never has an empty one.
    if (s.shop_name.empty()) s.shop_name = kDefaultShopName;
    s.shop_address = stored_text(rows, "shop_address");
    s.shop_phone = stored_text(rows, "shop_phone");
    s.receipt_footer = stored_text(rows, "receipt_footer");
    s.receipt_message = stored_text(rows, "receipt_message");
    // A prefix the save would refuse reads as the default, so the screen, which cannot show the
    // prefix, can always save what it read.
    auto prefix = check_order_prefix(stored_text(rows, "order_prefix"));
    s.order_prefix = prefix ? std::move(*prefix) : std::string(kDefaultOrderPrefix);
    s.print_shop_name_on_bill = setting_flag(rows, "print_shop_name_on_bill", true);
    s.print_shop_address = setting_flag(rows, "print_shop_address", true);
    s.print_shop_phone = setting_flag(rows, "print_shop_phone", true);
    s.print_customer_phone = setting_flag(rows, "print_customer_phone", true);
    s.print_received_at = setting_flag(rows, "print_received_at", true);
    s.print_ready_by = setting_flag(rows, "print_ready_by", true);
    s.print_shop_name_on_tags = setting_flag(rows, "print_shop_name_on_tags", false);
    s.tag_line = stored_text(rows, "tag_line");
    // Out-of-range or malformed lengths read as 30.0 mm.
    s.tag_length_tenths = stored_tag_tenths(rows);
    return s;
}

std::vector<std::pair<std::string, std::string>> shop_settings_to_rows(
    const records::ShopSettings& s) {
    // The values must stay in kShopSettingKeys order, because the loop below pairs them by index.
    const std::string values[] = {
        s.shop_name,
        s.shop_address,
        s.shop_phone,
        s.receipt_footer,
        s.receipt_message,
        s.order_prefix,
        flag_text(s.print_shop_name_on_bill),
        flag_text(s.print_shop_address),
        flag_text(s.print_shop_phone),
        flag_text(s.print_customer_phone),
        flag_text(s.print_received_at),
        flag_text(s.print_ready_by),
        flag_text(s.print_shop_name_on_tags),
        s.tag_line,
        tenths_text(s.tag_length_tenths),
    };
    std::vector<std::pair<std::string, std::string>> rows;
    rows.reserve(kShopSettingKeys.size());
    for (std::size_t i = 0; i < kShopSettingKeys.size(); ++i) {
        // The tag length is stored as millimetre text, for example "30.0", so stored_tag_tenths
        // reads it back.
        rows.emplace_back(kShopSettingKeys[i], values[i]);
    }
    return rows;
}

// print_shop_name_on_tags, tag_line and the tag length are left out because they only affect tags.
documents::BillHeader bill_header_from_settings(const records::ShopSettings& s) {
    documents::BillHeader header;
    header.shop_name = first_chars(s.shop_name, kHeaderTextLimit);
    header.address = first_chars(s.shop_address, kHeaderTextLimit);
    header.phone = first_chars(s.shop_phone, kHeaderTextLimit);
    header.message = first_chars(s.receipt_message, kHeaderTextLimit);
    // The footer keeps all the setting may hold: a footer saved on the screen is printed whole.
    header.footer = first_chars(s.receipt_footer, kHeaderFooterLimit);
    header.show_shop_name = s.print_shop_name_on_bill;
    header.show_shop_address = s.print_shop_address;
    header.show_shop_phone = s.print_shop_phone;
    header.show_customer_phone = s.print_customer_phone;
    header.show_received_at = s.print_received_at;
    header.show_ready_by = s.print_ready_by;
    return header;
}

}  // namespace tavoline::records
