#pragma once
// The commands of order intake: quotes, saving and editing orders, finding customers, for the
// command table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> intake_commands();

}  // namespace tavoline
