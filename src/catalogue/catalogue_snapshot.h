#pragma once
// The whole catalogue in one reply: every garment, service and rate row, removed and unpriced ones
// included, as row objects. The interface decides what can be sold; this read filters nothing.

#include "catalogue/catalogue_records.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

// The three reads on a connection the caller holds: the writer borrowed for a read, or a write's
// own connection when the reply must show that write.
Result<records::CatalogueSnapshot> read_catalogue(storage::Connection& connection);

// Any signed-in account, then the database; the reads run on the writer connection.
Result<records::CatalogueSnapshot> load_catalogue(const DatabaseState& state,
                                                  CounterSession& session);

Result<records::CatalogueSnapshot> counter_get_catalogue(const DatabaseState& state,
                                                         CounterSession& session);

}  // namespace tavoline
