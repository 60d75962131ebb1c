#pragma once
// The commands of previews of the printed documents, for the command table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> print_layout_commands();

}  // namespace tavoline
