#pragma once
// The write gate, the only way a command changes the database, and the settings read.

#include <optional>
#include <string>
#include <string_view>

#include "storage/database_state.h"
#include "storage/transaction.h"

namespace tavoline {

// An open transaction on the single writer connection. While it exists no other task can use the
// writer pool, reads included; helpers that read inside it take its connection.
using CounterWriteTransaction = storage::Transaction;

// Refuses while the database is unavailable (its open error, word for word) and while a restore is
// staged. The staged-restore test runs after BEGIN, so a write that waited for the connection
// while a restore was being staged is refused too. Once the background whole-file check has found
// the file damaged, every write is refused with its message.
Result<CounterWriteTransaction> begin_counter_write(const DatabaseState& state);

// One `app_settings` value as last committed, on a read-only connection; nothing when the
// database is unavailable, the key is absent, the value is NULL or the read fails. Never call it
// while holding a read-only connection; inside a write use the overload on its connection.
std::optional<std::string> read_app_setting(const DatabaseState& state, std::string_view key);

// The same read on a connection the caller already holds, such as its open write transaction's.
std::optional<std::string> read_app_setting(storage::Connection& connection, std::string_view key);

}  // namespace tavoline
