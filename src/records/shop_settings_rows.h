#pragma once
// The shop settings as rows of app_settings: one text per setting, read back with a default for
// whatever is absent, blank or unusable, so a stored value never makes a read fail.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "documents/print_documents.h"
#include "records/shop_settings_record.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::records {

struct SettingRow {
    std::string key;
    std::string value;
};

// A row of the settings read (key, value), both text; the first unreadable column fails the row
// with the database error text.
Result<SettingRow> decode_setting_row(const storage::Row& row);

// The rows of the fifteen settings keys, in the database's order, on the caller's connection
// (inside its write when it has one).
Result<std::vector<SettingRow>> load_shop_settings(storage::Connection& connection);

// `load_shop_settings` read into the record at once.
Result<records::ShopSettings> load_shop_settings_record(storage::Connection& connection);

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
records::BillHeader bill_header_from_settings(const records::ShopSettings& settings);

}  // namespace tavoline::records
