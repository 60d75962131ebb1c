#pragma once
// The one command that changes garments, services and rates: a whole batch of rate-card edits,
// applied in fixed phases in one write and answered with the catalogue as the batch left it.

#include "catalogue/catalogue_records.h"
#include "catalogue/rate_card_changes.h"
#include "session/counter_session.h"
#include "storage/database_state.h"
#include "support/result.h"

namespace tavoline {

// At most this many entries over the five lists of one batch.
inline constexpr std::size_t kMaxRateCardChanges = 2000;

// Administrator only. Phases, in order: edits of services, edits of garments, new services, new
// garments, prices; then at least one service and one garment must stay active. Every applied
// change is audited; the first failure leaves nothing behind.
Result<records::CatalogueSnapshot> save_rate_card_changes(const DatabaseState& state,
                                                          CounterSession& session,
                                                          const records::RateCardChanges& changes);

Result<records::CatalogueSnapshot> counter_save_rate_card(const DatabaseState& state,
                                                          CounterSession& session,
                                                          records::RateCardChanges changes);

}  // namespace tavoline
