#pragma once
// Turns the path of `laundry.db` into the program's `DatabaseState`, once, at start. It never
// fails as such: every failure becomes the state's open error, and the program opens all the same.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "storage/database_state.h"

namespace tavoline::storage {

// Told, as preparation goes, the step under way in the shop user's words. `upgrading` marks the
// steps of an upgrade of an older file, which takes minutes on a large one; a normal start tells
// nothing.
using PreparationProgress = std::function<void(const std::string& step, bool upgrading)>;

// Installs, recovers or sets aside a restore staged by the previous run. It runs once the
// instance lock is held and before any pool is open: nothing to report, a notice for the shop
// user while the database stays usable, or an error after which the database must not be opened.
// The restore workflow lives above this layer, so the start-up hook hands it in; without one a
// staged file simply stays, and keeps every write refused.
using StagedRestoreStep =
    std::function<Result<std::optional<std::string>>(const std::filesystem::path& database_path)>;

// The file gets only the cheap checks here (version, structure, that it opens and reads); its
// whole-file check is left due in the state for the background. A file that is upgraded is copied
// aside and checked in full before its steps; one copy is kept for each version upgraded from.
DatabaseState prepare_database(const std::filesystem::path& database_path,
                               const PreparationProgress& progress = {},
                               const StagedRestoreStep& apply_staged_restore = nullptr);

}  // namespace tavoline::storage
