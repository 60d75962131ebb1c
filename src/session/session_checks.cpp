/*
 * Answers each command's question of who is signed in, at three depths: the session's own copy of
 * the account, that copy confirmed against the stored account row, and that confirmation plus an
 * administrator role. session_copy reads the session, confirm_account re-reads role and active
 * flag on whichever connection the caller supplies, and admin_role gates on the role. The public
 * functions chain these in that order and differ in where the connection comes from: a borrowed
 * reader, the caller's read, or the caller's open write.
 */
#include "session/session_checks.h"

#include "storage/database_error.h"
#include "storage/writer_reads.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

Result<SessionAccount> session_copy(const CounterSession& session) {
    // A broken session is reported as unavailable, which is a different answer from no one being
    // signed in.
    if (session.broken()) return fail(std::string(kSessionUnavailableText));
    auto copy = session.account();
    if (!copy) return fail(std::string(kLogInFirstText));
    return std::move(*copy);
}

// A deactivated account must not keep working through a session opened before the change.
Result<SessionAccount> confirm_account(storage::Connection& connection, CounterSession& session,
                                       SessionAccount copy) {
    auto row = connection.query_first("SELECT role,active FROM counter_accounts WHERE id=?",
                                      {copy.account_id});
    if (!row) return fail(db_error_text(row.message()));
    bool still_active = false;
    // No row means the account is gone: still_active stays false and the session ends just as for
    // a deactivated account.
    if (*row) {
        // The stored role replaces the one the session held, so admin_role sees a demotion made
        // since sign-in.
        auto read = wire::RowFields(**row)
                        .flag("active", still_active)
                        .reading(read_role_column(**row), copy.role)
                        .status();
        if (!read) return std::move(read).failure();
    }
    if (!still_active) {
        session.end(copy.account_id);
        return fail(std::string(kLogInFirstText));
    }
    return copy;
}

// Takes a Result so that an earlier failure passes through unchanged. With action "change the shop
// settings", a non-admin gets "Administrator access is required to change the shop settings."
Result<SessionAccount> admin_role(Result<SessionAccount> account, std::string_view action) {
    if (!account) return account;
    if (account->role != Role::admin) {
        return fail("Administrator access is required to " + std::string(action) + ".");
    }
    return account;
}

}  // namespace

Status set_counter_session(CounterSession& session, SessionAccount account) {
    if (!session.set(std::move(account))) return fail(std::string(kSessionUnavailableText));
    return done();
}

Result<SessionAccount> current_session(const DatabaseState& state, CounterSession& session) {
    auto copy = session_copy(session);
    if (!copy) return copy;
    // The reader lease is held only for the confirmation and is released on return.
    auto lease = borrow_reader(state);
    if (!lease) return std::move(lease).failure();
    return confirm_account(lease->get(), session, std::move(*copy));
}

Result<SessionAccount> confirm_session_on(storage::Connection& connection,
                                          CounterSession& session) {
    auto copy = session_copy(session);
    if (!copy) return copy;
    return confirm_account(connection, session, std::move(*copy));
}

Result<SessionAccount> session_role_check(CounterSession& session, std::string_view admin_action) {
    auto copy = session_copy(session);
    // An empty action phrase asks for no role, only a signed-in account.
    if (admin_action.empty()) return copy;
    return admin_role(std::move(copy), admin_action);
}

Result<SessionAccount> require_admin(const DatabaseState& state, CounterSession& session,
                                     std::string_view action) {
    return admin_role(current_session(state, session), action);
}

Result<SessionAccount> require_active_admin(CounterWriteTransaction& transaction,
                                            CounterSession& session, std::string_view action) {
    auto copy = session_copy(session);
    if (!copy) return copy;
    // Confirmed on the write's own connection, so the role and active flag are the ones the change
    // will commit against.
    auto account =
        admin_role(confirm_account(transaction.connection(), session, std::move(*copy)), action);
    if (!account) return account;
    if (auto still = check_admin_still_active(transaction.connection(), account->account_id);
        !still) {
        return std::move(still).failure();
    }
    return account;
}

Status check_admin_still_active(storage::Connection& connection, std::string_view account_id) {
    // Exactly one row must match the id, the admin role and the active flag; a count of 0, as
    // after a demotion or deactivation, refuses.
    auto count = connection.query_integer(
        "SELECT COUNT(*) FROM counter_accounts WHERE id=? AND role='admin' AND active=1",
        {account_id});
    if (!count) return fail(db_error_text(count.message()));
    if (*count != 1) return fail("The administrator session is no longer valid.");
    return done();
}

}  // namespace tavoline
