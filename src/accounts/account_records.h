#pragma once
// The staff account as the interface sees it.

#include <optional>
#include <string>
#include <vector>

#include "records/role.h"
#include "storage/sqlite_connection.h"
#include "support/result.h"
#include "wire/json_writer.h"

namespace tavoline {

// The PIN hash, salt, lock-out and timestamps never leave the core.
struct CounterAccount {
    std::string id;
    std::string full_name;
    Role role = Role::staff;
    bool active = false;
};

void write_json(wire::JsonWriter& out, const CounterAccount& account);

// A row with the columns id, full_name, role (texts) and active (integer); active only when it
// holds 1.
Result<CounterAccount> decode_account_row(const storage::Row& row);

}  // namespace tavoline
