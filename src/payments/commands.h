#pragma once
// The commands of payments on an order, for the command table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> payments_commands();

}  // namespace tavoline
