#pragma once
// The two ways a back-office change opens and the one way it ends. A creation or update opens the
// write and re-checks the account inside it; a deletion opens the write, then checks the
// administrator and only then the reason, so staff learn of the permission whatever they typed.
// Each ends with its audit row and the commit, landing together or not at all.

#include <string>
#include <string_view>

#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/write_gate.h"
#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline {

struct OfficeWrite {
    CounterWriteTransaction transaction;
    SessionAccount actor;
};

struct OfficeDeletion {
    CounterWriteTransaction transaction;
    SessionAccount admin;
    std::string reason;  // trimmed
};

Result<OfficeWrite> begin_office_change(const DatabaseState& state, CounterSession& session);

// `action` completes "Administrator access is required to {action}.".
Result<OfficeDeletion> begin_office_deletion(const DatabaseState& state, CounterSession& session,
                                             std::string_view action, std::string_view reason);

Status audit_and_commit(CounterWriteTransaction& transaction, std::string_view actor_id,
                        std::string_view action, std::string_view entity_type,
                        std::string_view entity_id, const records::Json& details,
                        std::string_view created_at);

}  // namespace tavoline
