#pragma once
// The staff account as the interface sees it, and the start-up state that tells the interface
// which screen to show.

#include <optional>
#include <string>
#include <vector>

#include "records/json_writer.h"
#include "records/role.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline::records {

// The PIN hash, salt, lock-out and timestamps never leave the core.
struct CounterAccount {
    std::string id;
    std::string full_name;
    Role role = Role::staff;
    bool active = false;
};

struct BootstrapState {
    bool setup_required = false;
    bool authenticated = false;
    std::optional<CounterAccount> account;
    std::vector<CounterAccount> accounts;
    std::optional<std::string> warning;
    bool restore_pending = false;
};

void write_json(JsonWriter& out, const CounterAccount& account);
void write_json(JsonWriter& out, const BootstrapState& state);

// A row with the columns id, full_name, role (texts) and active (integer); active only when it
// holds 1.
Result<CounterAccount> decode_account_row(const storage::Row& row);

}  // namespace tavoline::records
