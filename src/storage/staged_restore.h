#pragma once
// Installing at start-up a restore that an administrator staged during the previous run.

#include <filesystem>
#include <optional>
#include <string>

#include "support/result.h"

namespace tavoline::storage {

// Nothing to report, a notice for the shop user while the active database stays usable, or an
// error after which the database must not be opened. Runs after the instance lock is held and
// before any pool is open.
Result<std::optional<std::string>> apply_staged_restore(const std::filesystem::path& database_path);

}  // namespace tavoline::storage
