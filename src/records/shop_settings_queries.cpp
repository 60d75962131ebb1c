/*
 * Loads the shop settings on the caller's connection. It selects the rows of the fifteen known
 * keys from app_settings, decodes each one as a key/value pair, and builds the record with
 * defaults for whatever is missing.
 */
#include "records/shop_settings_queries.h"

#include "records/shop_settings_rows.h"
#include "storage/database_error.h"
#include "wire/row_lists.h"

namespace tavoline::records {
namespace {

Result<std::vector<SettingRow>> load_setting_rows(storage::Connection& connection) {
    const auto& k = kShopSettingKeys;
    // There are fifteen placeholders, one for each entry of kShopSettingKeys. Adding a key means
    // changing both the placeholders and the argument list.
    auto found = connection.query(
        "SELECT key,value FROM app_settings WHERE key IN (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)",
        {k[0], k[1], k[2], k[3], k[4], k[5], k[6], k[7], k[8], k[9], k[10], k[11], k[12], k[13],
         k[14]});
    // A failed query becomes a failure worded through db_error_text.
    if (!found) return fail(db_error_text(found.message()));
    return wire::collect_rows(*found, decode_setting_row);
}

}  // namespace

Result<records::ShopSettings> load_shop_settings_record(storage::Connection& connection) {
    auto rows = load_setting_rows(connection);
    // A row that fails to decode fails the whole load; otherwise the rows are turned into
    // settings, and that step cannot fail.
    if (!rows) return std::move(rows).failure();
    return shop_settings_from_rows(*rows);
}

}  // namespace tavoline::records
