/*
 * Builds the first-screen state. It needs a usable database, then takes setup need, the signed-in
 * account and the account list from read_bootstrap_accounts. Authentication is true exactly when
 * an account came back.
 */
#include "app/bootstrap.h"

#include "accounts/bootstrap_accounts.h"
#include "storage/write_gate.h"
#include "wire/reply_encoder.h"

namespace tavoline {

void write_json(wire::JsonWriter& out, const BootstrapState& state) {
    out.begin_object();
    out.key("setupRequired").value(state.setup_required);
    out.key("authenticated").value(state.authenticated);
    out.key("account");
    write_json(out, state.account);
    out.key("accounts");
    write_json(out, state.accounts);
    out.key("warning");
    write_json(out, state.warning);
    out.key("restorePending").value(state.restore_pending);
    out.end_object();
}

std::optional<std::string> join_notices(std::optional<std::string> first,
                                        std::optional<std::string> second) {
    // Example: "A" and "B" give "A B"; an empty first still gets the blank, giving " B".
    if (first && second) return *first + " " + *second;
    return first ? first : second;
}

Result<BootstrapState> counter_bootstrap(const DatabaseState& state, CounterSession& session) {
    auto pools = require_database(state);
    if (!pools) return std::move(pools).failure();

    auto accounts = read_bootstrap_accounts(state, session);
    if (!accounts) return std::move(accounts).failure();
    BootstrapState bootstrap;
    bootstrap.setup_required = accounts->setup_required;
    bootstrap.account = std::move(accounts->account);
    bootstrap.accounts = std::move(accounts->accounts);
    bootstrap.authenticated = bootstrap.account.has_value();

    std::optional<std::string> backup_sentence;
    // A backup sentence is added only when the setting exists and is not empty.
    if (auto last_error = read_app_setting(state, "backup_last_error");
        last_error && !last_error->empty()) {
        backup_sentence =
            "The last automatic backup failed: " + *last_error + ". Open Admin > Backups to check.";
    }
    // The warning joins the database notice, the write refusal's reason and the backup sentence,
    // in that order.
    bootstrap.warning = join_notices(
        join_notices(snapshot_database_status(state).notice, state.write_refusal->reason()),
        std::move(backup_sentence));
    bootstrap.restore_pending = snapshot_database_status(state).restore_pending;
    return bootstrap;
}

}  // namespace tavoline
