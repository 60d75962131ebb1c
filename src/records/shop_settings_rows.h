#pragma once
// The shop settings as rows of app_settings: one text per setting, read back with a default for
// whatever is absent, blank or unusable, so a stored value never makes a read fail.

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/print_documents.h"
#include "records/shop_settings_record.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::records {

// The keys of app_settings the fifteen settings are kept under, in declared order.
inline constexpr std::array<std::string_view, 15> kShopSettingKeys = {
    "shop_name",
    "shop_address",
    "shop_phone",
    "receipt_footer",
    "receipt_message",
    "order_prefix",
    "print_shop_name_on_bill",
    "print_shop_address",
    "print_shop_phone",
    "print_customer_phone",
    "print_received_at",
    "print_ready_by",
    "print_shop_name_on_tags",
    "tag_line",
    "tag_length_mm",
};

struct SettingRow {
    std::string key;
    std::string value;
};

// A row of the settings read (key, value), both text; the first unreadable column fails the row
// with the database error text.
Result<SettingRow> decode_setting_row(const storage::Row& row);

records::ShopSettings shop_settings_from_rows(const std::vector<SettingRow>& rows);

// "1" or "true" (trimmed) is on, any other text off; absent or blank gives `fallback`.
bool setting_flag(const std::vector<SettingRow>& rows, std::string_view key, bool fallback);

// The fifteen (key, stored text) pairs in declared order.
std::vector<std::pair<std::string, std::string>> shop_settings_to_rows(
    const records::ShopSettings& settings);

// Trimmed and upper-cased; 1 to 6 of A-Z and 0-9. The save's rule, and what a stored prefix
// must meet to be read.
Result<std::string> check_order_prefix(std::string_view text);

// The header a new bill carries: the shop's texts, each cut to what a bill header holds, and the
// six bill switches.
documents::BillHeader bill_header_from_settings(const records::ShopSettings& settings);

}  // namespace tavoline::records
