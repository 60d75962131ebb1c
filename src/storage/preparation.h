#pragma once
// Turns the path of `laundry.db` into the program's `DatabaseState`, once, at start. It never
// fails as such: every failure becomes the state's open error, and the program opens all the same.

#include <filesystem>

#include "storage/database_state.h"

namespace tavoline::storage {

DatabaseState prepare_database(const std::filesystem::path& database_path);

}  // namespace tavoline::storage
