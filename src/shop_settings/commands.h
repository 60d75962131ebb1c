#pragma once
// The commands of the shop settings, for the command table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> shop_settings_commands();

}  // namespace tavoline
