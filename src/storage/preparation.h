#pragma once
// Turns the path of `laundry.db` into the program's `DatabaseState`, once, at start. It never
// fails as such: every failure becomes the state's open error, and the program opens all the same.

#include <filesystem>
#include <functional>
#include <string>

#include "storage/database_state.h"

namespace tavoline::storage {

// Told, before it begins, that an upgrade is about to check the whole file twice, which keeps a
// large file waiting for minutes.
using PreparationNotice = std::function<void(const std::string&)>;

// A file already at the latest version gets only the cheap checks here (version, structure, that
// it opens and reads); its whole-file check is left due in the state for the background. A file
// that is upgraded is checked in full before and after the steps, and only then opened.
DatabaseState prepare_database(const std::filesystem::path& database_path,
                               const PreparationNotice& notice = {});

}  // namespace tavoline::storage
