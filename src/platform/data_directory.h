#pragma once
// Where the program keeps its database: $XDG_DATA_HOME/com.tavoline.pos, else
// ~/.local/share/com.tavoline.pos.

#include <filesystem>

#include "support/result.h"

namespace tavoline::platform {

inline constexpr const char* kApplicationId = "com.tavoline.pos";

Result<std::filesystem::path> local_data_directory();

}  // namespace tavoline::platform
