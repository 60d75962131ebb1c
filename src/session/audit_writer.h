#pragma once
// The audit trail: one row for every change made on someone's behalf, written in the change's own
// transaction so that both commit or roll back together.

#include <string_view>

#include "storage/write_gate.h"
#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline {

// `details` is an object; it is stored as compact JSON with the keys of every object in ascending
// byte order. `created_at` is the time text the caller uses for every row of its change.
Status write_counter_audit(CounterWriteTransaction& transaction, std::string_view actor_id,
                           std::string_view action, std::string_view entity_type,
                           std::string_view entity_id, const wire::Json& details,
                           std::string_view created_at);

// The same row with the details "{}".
Status write_counter_audit_bare(CounterWriteTransaction& transaction, std::string_view actor_id,
                                std::string_view action, std::string_view entity_type,
                                std::string_view entity_id, std::string_view created_at);

}  // namespace tavoline
