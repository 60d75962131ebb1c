#include "accounts/first_run_setup.h"

#include "accounts/account_pins.h"
#include "session/audit_writer.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "support/clock.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline {

Result<CounterAccount> counter_setup_admin(const DatabaseState& state, CounterSession& session,
                                           AccountInput input) {
    if (auto valid = validate_account_input(input); !valid) return std::move(valid).failure();
    // Refused before anything is written: a session that cannot take the new administrator would
    // otherwise leave a committed account behind a failure.
    if (session.broken()) return fail(std::string(kSessionUnavailableText));

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    storage::Connection& connection = transaction->connection();

    auto accounts = connection.query_integer("SELECT COUNT(*) FROM counter_accounts");
    if (!accounts) return fail(db_error_text(accounts.message()));
    if (*accounts > 0) return fail("The local administrator is already configured.");

    // Records written before the counter existed point at the oldest older user; the
    // administrator takes over that id so that they point at the administrator.
    auto oldest = connection.query_first("SELECT id FROM local_users ORDER BY created_at LIMIT 1");
    if (!oldest) return fail(db_error_text(oldest.message()));
    std::string id;
    if (*oldest) {
        auto read = wire::RowFields(**oldest).text("id", id).status();
        if (!read) return std::move(read).failure();
    } else {
        id = new_uuid_text();
    }

    std::string salt = new_uuid_text();
    std::string pin_hash = hash_pin(input.pin, salt);
    // Sign-in never reads the older table, and a single digest of the real PIN there would give
    // the PIN away from any copy of the database: the row gets credentials no PIN matches.
    LegacyCredentials legacy = random_legacy_credentials();
    std::string name = trim_white_space(input.full_name);
    std::string now = rfc3339_utc(clock_now());

    if (auto account = run_statement(
            connection,
            "INSERT INTO counter_accounts(id,full_name,pin_hash,pin_salt,role,active,created_at,"
            "updated_at) VALUES(?,?,?,?, 'admin',1,?,?)",
            {id, name, pin_hash, salt, now, now});
        !account) {
        return account.failure();
    }
    if (auto user = run_statement(
            connection,
            "INSERT INTO local_users(id,full_name,pin_hash,pin_salt,role,created_at,updated_at) "
            "VALUES(?,?,?,?,'admin',?,?) ON CONFLICT(id) DO UPDATE SET "
            "full_name=excluded.full_name,pin_hash=excluded.pin_hash,pin_salt=excluded.pin_salt,"
            "updated_at=excluded.updated_at",
            {id, name, legacy.hash, legacy.salt, now, now});
        !user) {
        return user.failure();
    }
    if (auto audit = write_counter_audit_bare(*transaction, id, "created", "account", id, now);
        !audit) {
        return audit.failure();
    }
    if (auto committed = commit_write(*transaction); !committed) return committed.failure();

    if (auto signed_in = set_counter_session(session, {id, Role::admin}); !signed_in) {
        return std::move(signed_in).failure();
    }
    return CounterAccount{std::move(id), std::move(name), Role::admin, true};
}

}  // namespace tavoline
