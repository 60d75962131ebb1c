#pragma once
// Reading the shop settings (any signed-in user) and saving them (an active administrator).

#include "records/shop_settings_record.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

Result<records::ShopSettings> counter_get_shop_settings(const DatabaseState& state,
                                                        CounterSession& session);

// Writes only the settings whose stored text changes, with one audit row listing each change;
// answers with the record as validated, not read back.
Result<records::ShopSettings> counter_save_shop_settings(const DatabaseState& state,
                                                         CounterSession& session,
                                                         records::ShopSettings settings);

}  // namespace tavoline
