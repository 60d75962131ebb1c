#include "accounts/bootstrap_accounts.h"

#include "storage/database_error.h"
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

Result<std::optional<CounterAccount>> signed_in_account(const DatabaseState& state,
                                                        const CounterSession& session) {
    std::optional<SessionAccount> copy = session.broken() ? std::nullopt : session.account();
    if (!copy) return std::optional<CounterAccount>();
    auto rows = query_writer(
        state, "SELECT id,full_name,role,active FROM counter_accounts WHERE id=? AND active=1",
        {copy->account_id});
    if (!rows) return std::move(rows).failure();
    if (rows->empty()) return std::optional<CounterAccount>();
    auto account = decode_account_row(rows->front());
    if (!account) return std::move(account).failure();
    return std::optional<CounterAccount>(std::move(*account));
}

}  // namespace

Result<BootstrapAccounts> read_bootstrap_accounts(const DatabaseState& state,
                                                  const CounterSession& session) {
    BootstrapAccounts found;
    auto count = query_writer(state, "SELECT COUNT(*) AS accounts FROM counter_accounts");
    if (!count) return std::move(count).failure();
    if (count->empty()) return fail(db_error_text("the account count returned no row"));
    auto accounts = count->front().integer("accounts");
    if (!accounts) return fail(db_error_text(accounts.message()));
    found.setup_required = *accounts == 0;

    auto account = signed_in_account(state, session);
    if (!account) return std::move(account).failure();
    found.account = std::move(*account);

    auto rows = query_writer(state,
                             "SELECT id,full_name,role,active FROM counter_accounts WHERE active=1 "
                             "ORDER BY role,full_name");
    if (!rows) return std::move(rows).failure();
    for (const storage::Row& row : *rows) {
        auto listed = decode_account_row(row);
        if (!listed) return std::move(listed).failure();
        found.accounts.push_back(std::move(*listed));
    }
    return found;
}

}  // namespace tavoline
