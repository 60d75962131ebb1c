#pragma once
// The commands of order tracking, hand-over and trash, for the command table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> tracking_commands();

}  // namespace tavoline
