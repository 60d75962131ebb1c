#pragma once
// The shop settings as the counter, the bill preview and the settings screen read them: the
// rows of the fifteen keys, in the database's order, with a default for whatever is missing.

#include "records/shop_settings_record.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::records {

// On the caller's connection, inside its write when it has one.
Result<ShopSettings> load_shop_settings_record(storage::Connection& connection);

}  // namespace tavoline::records
