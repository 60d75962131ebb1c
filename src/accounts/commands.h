#pragma once
// The commands of the staff accounts: first run, sign-in and the administrator's staff commands,
// for the command table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> accounts_commands();

}  // namespace tavoline
