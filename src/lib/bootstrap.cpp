/*
 * Builds the state the counter shell starts from. It reports whether first-run setup is needed (no
 * accounts at all), the signed-in account when the session names an active one, the active
 * accounts ordered by role and then name, and a warning joined from the database notice and the
 * last backup error. Each query borrows the writer connection on its own, so the parts are not
 * read as one snapshot.
 */
#include "lib/bootstrap.h"

#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "storage/writer_reads.h"

namespace tavoline {
namespace {

// Each query borrows the writer connection for itself alone, with no transaction around it.
Result<std::vector<storage::Row>> query_writer(const DatabaseState& state, std::string_view sql,
                                               storage::SqlParams params = {}) {
    auto lease = borrow_writer(state);
    if (!lease) return std::move(lease).failure();
    auto rows = lease->get().query(sql, params);
    if (!rows) return fail(db_error_text(rows.message()));
    return rows;
}

// Empty when the session is broken, names no account, or names an account that is missing or
// inactive.
Result<std::optional<records::CounterAccount>> signed_in_account(const DatabaseState& state,
                                                                 const CounterSession& session) {
    // A broken session counts as nobody signed in; the session itself is never changed here.
    std::optional<SessionAccount> copy = session.broken() ? std::nullopt : session.account();
    if (!copy) return std::optional<records::CounterAccount>();
    auto rows = query_writer(
        state, "SELECT id,full_name,role,active FROM counter_accounts WHERE id=? AND active=1",
        {copy->account_id});
    if (!rows) return std::move(rows).failure();
    if (rows->empty()) return std::optional<records::CounterAccount>();
    auto account = records::decode_account_row(rows->front());
    if (!account) return std::move(account).failure();
    return std::optional<records::CounterAccount>(std::move(*account));
}

}  // namespace

// Two notices are joined by a single space. With only one, that one is returned; with none, the
// result is nullopt.
std::optional<std::string> join_notices(std::optional<std::string> first,
                                        std::optional<std::string> second) {
    if (first && second) return *first + " " + *second;
    return first ? first : second;
}

Result<records::BootstrapState> counter_bootstrap(const DatabaseState& state,
                                                  CounterSession& session) {
    auto pools = require_database(state);
    if (!pools) return std::move(pools).failure();

    records::BootstrapState bootstrap;
    auto count = query_writer(state, "SELECT COUNT(*) AS accounts FROM counter_accounts");
    if (!count) return std::move(count).failure();
    // COUNT(*) always yields one row, so an empty result is reported as a database error.
    if (count->empty()) return fail(db_error_text("the account count returned no row"));
    auto accounts = count->front().integer("accounts");
    if (!accounts) return fail(db_error_text(accounts.message()));
    bootstrap.setup_required = *accounts == 0;

    auto account = signed_in_account(state, session);
    if (!account) return std::move(account).failure();
    bootstrap.account = std::move(*account);

    auto rows = query_writer(state,
                             "SELECT id,full_name,role,active FROM counter_accounts WHERE active=1 "
                             "ORDER BY role,full_name");
    if (!rows) return std::move(rows).failure();
    for (const storage::Row& row : *rows) {
        auto listed = records::decode_account_row(row);
        if (!listed) return std::move(listed).failure();
        bootstrap.accounts.push_back(std::move(*listed));
    }
    // Becomes true only when signed_in_account found an active account for the session.
    bootstrap.authenticated = bootstrap.account.has_value();

    std::optional<std::string> backup_sentence;
    // A missing or empty backup_last_error setting adds no backup sentence.
    if (auto last_error = read_app_setting(state, "backup_last_error");
        last_error && !last_error->empty()) {
        backup_sentence =
            "The last automatic backup failed: " + *last_error + ". Open Admin > Backups to check.";
    }
    bootstrap.warning =
        join_notices(snapshot_database_status(state).notice, std::move(backup_sentence));
    // The status is snapshotted a second time here, so notice and restore_pending come from
    // separate reads.
    bootstrap.restore_pending = snapshot_database_status(state).restore_pending;
    return bootstrap;
}

}  // namespace tavoline
