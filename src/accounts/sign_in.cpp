#include "accounts/sign_in.h"

#include "accounts/account_pins.h"
#include "session/handler_helpers.h"
#include "session/session_checks.h"
#include "storage/database_error.h"
#include "storage/write_gate.h"
#include "storage/writer_reads.h"
#include "support/uuid.h"
#include "wire/row_fields.h"

namespace tavoline {
namespace {

constexpr const char* kInactiveText = "This account is inactive.";
constexpr const char* kLockedText =
    "This account is locked for a few minutes after too many wrong PINs. Wait 5 minutes and try "
    "again.";
constexpr std::int64_t kWrongPinsBeforeLock = 4;

struct StoredAccount {
    CounterAccount account;
    std::string pin_hash;
    std::string pin_salt;
    std::int64_t failed_attempts = 0;
    std::optional<std::string> locked_until;
};

Result<std::optional<StoredAccount>> read_account(storage::Connection& connection,
                                                  const std::string& user_id) {
    auto row = connection.query_first(
        "SELECT id,full_name,pin_hash,pin_salt,role,active,failed_attempts,locked_until FROM "
        "counter_accounts WHERE id=?",
        {user_id});
    if (!row) return fail(db_error_text(row.message()));
    if (!*row) return std::optional<StoredAccount>();
    const storage::Row& found = **row;
    StoredAccount stored;
    auto account = decode_account_row(found);
    if (!account) return std::move(account).failure();
    stored.account = std::move(*account);
    auto read = wire::RowFields(found)
                    .text("pin_hash", stored.pin_hash)
                    .text("pin_salt", stored.pin_salt)
                    .integer("failed_attempts", stored.failed_attempts)
                    .optional_text("locked_until", stored.locked_until)
                    .status();
    if (!read) return std::move(read).failure();
    return std::optional<StoredAccount>(std::move(stored));
}

// The refusal an account gives before its PIN is looked at, if any.
std::optional<std::string> refusal_before_pin(const StoredAccount& stored) {
    if (!stored.account.active) return kInactiveText;
    if (account_is_locked(stored.locked_until)) return kLockedText;
    return std::nullopt;
}

}  // namespace

std::string incorrect_name_or_pin_error() {
    return "Incorrect name or PIN.";
}

bool account_is_locked(const std::optional<std::string>& locked_until) {
    return locked_until && *locked_until > rfc3339_utc(clock_now());
}

SystemTime lockout_end_time(SystemTime now, std::chrono::seconds duration) {
    return now + duration;
}

Result<CounterAccount> counter_login(const DatabaseState& state, CounterSession& session,
                                     std::string user_id, std::string pin) {
    if (!pin_has_digits_only(pin)) return fail(incorrect_name_or_pin_error());

    // A first look on a read-only connection: a wrong PIN is hashed without the writer, and the
    // write below reads the row again before it counts anything.
    auto lease = borrow_reader(state);
    if (!lease) return std::move(lease).failure();
    auto before = read_account(lease->get(), user_id);
    lease->release();
    if (!before) return std::move(before).failure();
    if (!*before) return fail(incorrect_name_or_pin_error());
    if (auto refusal = refusal_before_pin(**before)) return fail(std::move(*refusal));
    // Refused before anything is written: a session that cannot take the account would otherwise
    // leave the counters reset behind a failure.
    if (session.broken()) return fail(std::string(kSessionUnavailableText));

    // Both hashes are made before the write opens, so other writers do not wait for them.
    const StoredAccount& seen = **before;
    const bool legacy_match = seen.pin_hash == legacy_pin_hash(pin, seen.pin_salt);
    const bool current_match = !legacy_match && seen.pin_hash == hash_pin(pin, seen.pin_salt);
    std::string upgraded_salt;
    std::string upgraded_hash;
    if (legacy_match) {
        upgraded_salt = new_uuid_text();
        upgraded_hash = hash_pin(pin, upgraded_salt);
    }

    auto transaction = begin_counter_write(state);
    if (!transaction) return std::move(transaction).failure();
    storage::Connection& connection = transaction->connection();

    // Attempts sent together were all checked against the row as it was before any of them
    // counted; inside the write each one sees the count and lock the others left, so the fifth
    // wrong PIN locks the account and whatever follows it is refused.
    auto now_row = read_account(connection, user_id);
    if (!now_row) return std::move(now_row).failure();
    if (!*now_row) return fail(incorrect_name_or_pin_error());
    const StoredAccount& current = **now_row;
    if (auto refusal = refusal_before_pin(current)) return fail(std::move(*refusal));
    // A PIN set in the meantime was not the one checked: nothing is counted or upgraded, least of
    // all over the new PIN.
    if (current.pin_hash != seen.pin_hash || current.pin_salt != seen.pin_salt) {
        return fail(incorrect_name_or_pin_error());
    }

    if (!legacy_match && !current_match) {
        const std::int64_t count = current.failed_attempts + 1;
        std::optional<std::string> lock_end;
        if (count > kWrongPinsBeforeLock) {
            lock_end = rfc3339_utc(lockout_end_time(clock_now(), kLockoutDuration));
        }
        if (auto counted =
                run_statement(connection,
                              "UPDATE counter_accounts SET failed_attempts=?,locked_until=? "
                              "WHERE id=?",
                              {count, lock_end, user_id});
            !counted) {
            return counted.failure();
        }
        if (auto committed = commit_write(*transaction); !committed) return committed.failure();
        return fail(incorrect_name_or_pin_error());
    }

    Status reset =
        legacy_match
            ? run_statement(connection,
                            "UPDATE counter_accounts SET pin_hash=?,pin_salt=?,failed_attempts=0,"
                            "locked_until=NULL,updated_at=? WHERE id=?",
                            {upgraded_hash, upgraded_salt, rfc3339_utc(clock_now()), user_id})
            : run_statement(connection,
                            "UPDATE counter_accounts SET failed_attempts=0,locked_until=NULL "
                            "WHERE id=?",
                            {user_id});
    if (!reset) return reset.failure();
    if (auto committed = commit_write(*transaction); !committed) return committed.failure();

    CounterAccount account = current.account;
    account.active = true;
    if (auto signed_in = set_counter_session(session, {account.id, account.role}); !signed_in) {
        return std::move(signed_in).failure();
    }
    return account;
}

}  // namespace tavoline
