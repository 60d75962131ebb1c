#pragma once
// The two kinds of counter account. The database and the interface both spell them "admin" and
// "staff"; inside the core they are this type, so a misspelt role cannot compile.

#include <optional>
#include <string_view>

#include "storage/sqlite_connection.h"
#include "support/result.h"

namespace tavoline {

enum class Role { admin, staff };

// "admin" or "staff".
std::string_view role_name(Role role);

// None for any other text, letter case included.
std::optional<Role> role_named(std::string_view name);

// The row's `role` column. The table's CHECK admits only the two names, so anything else is a
// failure the caller words as a database error.
Result<Role> read_role_column(const storage::Row& row);

}  // namespace tavoline
