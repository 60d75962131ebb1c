#pragma once
// The commands of the back office: customers, expenses, inventory and machines, for the command
// table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> office_commands();

}  // namespace tavoline
