#pragma once
// The commands of printers, printer profiles and print jobs, for the command table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> printing_commands();

}  // namespace tavoline
