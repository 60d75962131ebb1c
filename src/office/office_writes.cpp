/*
 * Opens and closes back-office changes on a counter write transaction. A creation or update starts
 * the write and re-checks the signed-in actor on that transaction's connection. A deletion starts
 * the write, requires an active administrator, then checks the reason. finish_office_deletion
 * removes the row and hands over to audit_and_commit, which writes the audit row and then commits.
 * Every failing step returns at once, so nothing after it runs and the commit is never reached.
 */
#include "office/office_writes.h"

#include "office/field_rules.h"
#include "office/office_rows.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "support/clock.h"

namespace tavoline {

Result<OfficeWrite> begin_office_change(const DatabaseState& state, CounterSession& session) {
    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    // The actor is checked on the transaction's own connection, so the check sees the same rows
    // the change will write against.
    auto actor = verify_office_actor(transaction->connection(), session);
    if (!actor) return std::move(actor).failure();
    return OfficeWrite{std::move(*transaction), std::move(*actor)};
}

Result<OfficeDeletion> begin_office_deletion(const DatabaseState& state, CounterSession& session,
                                             std::string_view action, std::string_view reason) {
    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    auto admin = require_active_admin(*transaction, session, action);
    if (!admin) return std::move(admin).failure();
    auto trimmed = check_reason(reason);
    if (!trimmed) return std::move(trimmed).failure();
    return OfficeDeletion{std::move(*transaction), std::move(*admin), std::move(*trimmed)};
}

Status finish_office_deletion(OfficeDeletion& deletion, const OfficeRowKind& kind,
                              std::string_view action, const std::string& id, wire::Json details) {
    // The table name is pasted into the statement because SQL cannot bind identifiers; it comes
    // from the OfficeRowKind, while the id is bound.
    if (auto deleted =
            run_statement(deletion.transaction.connection(),
                          "DELETE FROM " + std::string(kind.table) + " WHERE id=?", {id});
        !deleted) {
        return deleted;
    }
    // The trimmed reason goes into the audit details, so the audit row records why the row was
    // removed.
    details["reason"] = deletion.reason;
    return audit_and_commit(deletion.transaction, deletion.admin.account_id, action,
                            kind.entity_type, id, details, rfc3339_utc(clock_now()));
}

Status audit_and_commit(CounterWriteTransaction& transaction, std::string_view actor_id,
                        std::string_view action, std::string_view entity_type,
                        std::string_view entity_id, const wire::Json& details,
                        std::string_view created_at) {
    // The audit row is written before the commit, inside the same transaction, so a failed audit
    // means the commit never runs.
    if (auto audited = write_counter_audit(transaction, actor_id, action, entity_type, entity_id,
                                           details, created_at);
        !audited) {
        return audited;
    }
    return commit_write(transaction);
}

}  // namespace tavoline
