#pragma once
// The commands of sales insights and reports, for the command table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> insights_commands();

}  // namespace tavoline
