/*
 * Carries out the administrator's staff commands: creating a staff account, listing every account,
 * and switching a staff account on or off or giving it a new PIN, the last two both through
 * change_staff_account. Each changing command first checks that the session is an administrator's
 * and does its slow work (hashing, reading the target's role) before the write opens. Inside the
 * write it checks the administrator again through require_active_admin, runs its statements, adds
 * an audit row and commits. A failure at any step returns before commit_write is reached.
 */
#include "accounts/staff_accounts.h"

#include "accounts/account_pins.h"
#include "session/audit_writer.h"
#include "session/command_read.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "storage/writer_reads.h"
#include "support/clock.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

constexpr const char* kAdminOnlyText = "Administrator access is required.";

// The four staff commands answer without naming the action.
Result<SessionAccount> staff_manager(const DatabaseState& state, CounterSession& session) {
    auto account = current_session(state, session);
    if (!account) return account;
    // Any role other than admin gets this one text, and a failed session lookup is passed on
    // unchanged.
    if (account->role != Role::admin) return fail(kAdminOnlyText);
    return account;
}

// The target's role, read on a read-only connection before the write; roles never change, so
// the answer still holds inside the write that follows.
Status require_staff_target(const DatabaseState& state, const std::string& target_id) {
    auto lease = borrow_reader(state);
    if (!lease) return std::move(lease).failure();
    auto row =
        lease->get().query_first("SELECT role FROM counter_accounts WHERE id=?", {target_id});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return fail("Staff account not found.");
    std::string role;
    auto read = wire::RowFields(**row).text("role", role).status();
    if (!read) return std::move(read).failure();
    // An unknown id and an administrator's id get the same refusal, so an administrator account
    // can never be changed through change_staff_account.
    if (role_named(role) != Role::staff) return fail("Staff account not found.");
    return done();
}

}  // namespace

Result<CounterAccount> counter_create_staff(const DatabaseState& state, CounterSession& session,
                                            AccountInput input) {
    // This early role check refuses a non-administrator before any hashing is done; the write
    // checks again through require_active_admin before anything is inserted.
    if (auto manager = staff_manager(state, session); !manager) return std::move(manager).failure();
    if (auto valid = validate_account_input(input); !valid) return std::move(valid).failure();

    // The id and the salt are both fresh UUID texts, and the hash is made here, before the write
    // opens, so other writers do not wait on it.
    std::string id = new_uuid_text();
    std::string salt = new_uuid_text();
    std::string pin_hash = hash_pin(input.pin, salt);
    // The stored name and the returned name are both this trimmed text.
    std::string name = trim_white_space(input.full_name);
    std::string now = rfc3339_utc(clock_now());

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    auto admin = require_active_admin(*transaction, session, "create staff accounts");
    if (!admin) return std::move(admin).failure();
    storage::Connection& connection = transaction->connection();
    if (auto account =
            run_statement(connection,
                          "INSERT INTO counter_accounts(id,full_name,pin_hash,pin_salt,role,"
                          "active,created_at,updated_at) VALUES(?,?,?,?,'staff',1,?,?)",
                          {id, name, pin_hash, salt, now, now});
        !account) {
        return account.failure();
    }
    // The older tables' created_by, recorded_by, voided_by, changed_by and user_id point at
    // local_users, so every account needs a row there for the rows it writes. That table's CHECK
    // admits only the role 'admin', so a staff member is written as 'admin' there too; nothing
    // reads that role: sign-in and every permission check read counter_accounts.
    LegacyCredentials legacy = random_legacy_credentials();
    if (auto user =
            run_statement(connection,
                          "INSERT INTO local_users(id,full_name,pin_hash,pin_salt,role,created_at,"
                          "updated_at) VALUES(?,?,?,?,'admin',?,?)",
                          {id, name, legacy.hash, legacy.salt, now, now});
        !user) {
        return user.failure();
    }
    // The audit row names the administrator that require_active_admin returned inside the write.
    if (auto audit = write_counter_audit_bare(*transaction, admin->account_id, "staff_created",
                                              "account", id, now);
        !audit) {
        return audit.failure();
    }
    if (auto committed = commit_write(*transaction); !committed) return committed.failure();
    // Built from the values just inserted, without reading the row back.
    return CounterAccount{std::move(id), std::move(name), Role::staff, true};
}

Result<std::vector<CounterAccount>> counter_list_staff(const DatabaseState& state,
                                                       CounterSession& session) {
    auto read = begin_command_read(state, session);
    if (!read) return std::move(read).failure();
    // This command checks the role itself, on the command read, instead of going through
    // staff_manager.
    if (read->account.role != Role::admin) return fail(kAdminOnlyText);
    auto rows = read->connection().query(
        "SELECT id,full_name,role,active FROM counter_accounts ORDER BY role,full_name");
    if (!rows) return fail(db_error_text(rows.message()));
    std::vector<CounterAccount> accounts;
    accounts.reserve(rows->size());
    for (const storage::Row& row : *rows) {
        auto account = decode_account_row(row);
        // One row that cannot be decoded fails the whole list.
        if (!account) return std::move(account).failure();
        accounts.push_back(std::move(*account));
    }
    return accounts;
}

Status change_staff_account(const DatabaseState& state, CounterSession& session,
                            const std::string& target_id, const StaffChange& change) {
    auto manager = staff_manager(state, session);
    if (!manager) return std::move(manager).failure();
    // This comparison runs before any read, so an administrator who names their own id gets this
    // message instead of "Staff account not found."
    if (target_id == manager->account_id) {
        return fail("The current administrator cannot deactivate or reset their own account.");
    }
    if (auto target = require_staff_target(state, target_id); !target) return target;
    std::string now = rfc3339_utc(clock_now());

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    auto admin = require_active_admin(*transaction, session, "change staff accounts");
    if (!admin) return std::move(admin).failure();
    storage::Connection& connection = transaction->connection();

    // The SQL uses ?1 three times. Example: active=false binds 0, so failed_attempts stays at,
    // say, 3 and locked_until is kept. Active=true binds 1, which sets the count to 0 and the lock
    // to NULL.
    if (change.active) {
        // Switching an account on also lifts its lock-out; switching it off keeps the count.
        if (auto updated = run_statement(
                connection,
                "UPDATE counter_accounts SET active=?1,failed_attempts=CASE WHEN ?1=1 THEN 0 "
                "ELSE failed_attempts END,locked_until=CASE WHEN ?1=1 THEN NULL ELSE "
                "locked_until END,updated_at=?2 WHERE id=?3",
                {*change.active ? 1 : 0, now, target_id});
            !updated) {
            return updated;
        }
    }
    if (change.pin) {
        // The placeholder name "staff" means only the PIN's rules can refuse. An invalid PIN
        // returns here, inside the open write and before commit_write.
        if (auto valid = validate_account_input({"staff", *change.pin}); !valid) return valid;
        // Each reset gets a new salt, and the count and lock are cleared so that the new PIN works
        // at once.
        std::string salt = new_uuid_text();
        std::string pin_hash = hash_pin(*change.pin, salt);
        if (auto updated =
                run_statement(connection,
                              "UPDATE counter_accounts SET pin_hash=?,pin_salt=?,failed_attempts=0,"
                              "locked_until=NULL,updated_at=? WHERE id=?",
                              {pin_hash, salt, now, target_id});
            !updated) {
            return updated;
        }
    }
    // The action is "pin_reset" whenever a PIN is part of the change, and "staff_updated"
    // otherwise.
    if (auto audit = write_counter_audit_bare(*transaction, admin->account_id,
                                              change.pin ? "pin_reset" : "staff_updated", "account",
                                              target_id, now);
        !audit) {
        return audit;
    }
    return commit_write(*transaction);
}

Status counter_set_staff_active(const DatabaseState& state, CounterSession& session,
                                std::string user_id, bool active) {
    // The two wrappers each set exactly one field of StaffChange.
    return change_staff_account(state, session, user_id, StaffChange{active, std::nullopt});
}

Status counter_reset_staff_pin(const DatabaseState& state, CounterSession& session,
                               std::string user_id, std::string pin) {
    return change_staff_account(state, session, user_id, StaffChange{std::nullopt, std::move(pin)});
}

}  // namespace tavoline
