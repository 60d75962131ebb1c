#pragma once
// The two ways a back-office change opens and the one way it ends. A creation or update opens the
// write and re-checks the account inside it; a deletion opens the write, then checks the
// administrator and only then the reason, so staff learn of the permission whatever they typed.
// Each ends with its audit row and the commit, landing together or not at all: a creation or
// update after reading its row back as the reply, a deletion after removing the row.

#include <optional>
#include <string>
#include <string_view>

#include "session/counter_session.h"
#include "storage/database_state.h"
#include "storage/write_gate.h"
#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline {

// One kind of back-office row: its table, the audit's name for it, and the refusal when a change
// cannot read it back.
struct OfficeRowKind {
    std::string_view table;
    std::string_view entity_type;
    std::string_view read_back_text;
};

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
                        std::string_view entity_id, const wire::Json& details,
                        std::string_view created_at);

// Removes the row `id` inside the deletion, then audits `action` with `details` and the
// deletion's reason, and commits.
Status finish_office_deletion(OfficeDeletion& deletion, const OfficeRowKind& kind,
                              std::string_view action, const std::string& id, wire::Json details);

// Reads the row `id` back inside the write with `load`, then audits `action` and commits: the row
// as stored is the reply, and one that cannot be read back commits nothing.
template <class Record>
Result<Record> read_back_audit_and_commit(
    OfficeWrite& write, const OfficeRowKind& kind,
    Result<std::optional<Record>> (*load)(storage::Connection&, std::string_view),
    std::string_view action, const std::string& id, const wire::Json& details,
    const std::string& now) {
    auto record = load(write.transaction.connection(), id);
    if (!record) return std::move(record).failure();
    if (!*record) return fail(std::string(kind.read_back_text));
    if (auto ended = audit_and_commit(write.transaction, write.actor.account_id, action,
                                      kind.entity_type, id, details, now);
        !ended) {
        return std::move(ended).failure();
    }
    return std::move(**record);
}

}  // namespace tavoline
