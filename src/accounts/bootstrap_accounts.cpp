/*
 * Gathers what the opening screen needs about accounts in a single read on a read-only connection:
 * whether any account exists, who is signed in, and the active accounts. query_rows turns a
 * database failure into its user-facing text. signed_in_account looks the session's account up
 * again, so an account that was removed or switched off yields none. Each step returns on its
 * first failure, so no partial result comes back.
 */
#include "accounts/bootstrap_accounts.h"

#include "storage/database_error.h"
#include "storage/writer_reads.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

Result<std::vector<storage::Row>> query_rows(storage::Connection& connection, std::string_view sql,
                                             storage::SqlParams params = {}) {
    auto rows = connection.query(sql, params);
    if (!rows) return fail(db_error_text(rows.message()));
    return rows;
}

Result<std::optional<CounterAccount>> signed_in_account(storage::Connection& connection,
                                                        const CounterSession& session) {
    std::optional<SessionAccount> copy = session.broken() ? std::nullopt : session.account();
    if (!copy) return std::optional<CounterAccount>();
    auto rows = query_rows(
        connection, "SELECT id,full_name,role,active FROM counter_accounts WHERE id=? AND active=1",
        {copy->account_id});
    if (!rows) return std::move(rows).failure();
    // No row means the account was removed or switched off after sign-in; that gives an empty
    // result, not a failure.
    if (rows->empty()) return std::optional<CounterAccount>();
    auto account = decode_account_row(rows->front());
    if (!account) return std::move(account).failure();
    return std::optional<CounterAccount>(std::move(*account));
}

}  // namespace

Result<BootstrapAccounts> read_bootstrap_accounts(const DatabaseState& state,
                                                  const CounterSession& session) {
    // One snapshot on a read-only connection: the listed accounts agree with the count.
    auto read = begin_reader_read(state);
    if (!read) return std::move(read).failure();
    storage::Connection& connection = read->connection();
    BootstrapAccounts found;
    auto count = query_rows(connection, "SELECT COUNT(*) AS accounts FROM counter_accounts");
    if (!count) return std::move(count).failure();
    // COUNT(*) always yields one row, so an empty result is reported as a database fault rather
    // than read as zero.
    if (count->empty()) return fail(db_error_text("the account count returned no row"));
    std::int64_t accounts = 0;
    auto counted = wire::RowFields(count->front()).integer("accounts", accounts).status();
    if (!counted) return std::move(counted).failure();
    // Inactive accounts are counted too, so switching every account off does not reopen first-run
    // setup.
    found.setup_required = accounts == 0;

    auto account = signed_in_account(connection, session);
    if (!account) return std::move(account).failure();
    found.account = std::move(*account);

    auto rows = query_rows(connection,
                           "SELECT id,full_name,role,active FROM counter_accounts WHERE active=1 "
                           "ORDER BY role,full_name");
    if (!rows) return std::move(rows).failure();
    for (const storage::Row& row : *rows) {
        auto listed = decode_account_row(row);
        // One row that does not decode fails the whole read instead of being skipped.
        if (!listed) return std::move(listed).failure();
        found.accounts.push_back(std::move(*listed));
    }
    return found;
}

}  // namespace tavoline
