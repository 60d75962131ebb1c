#pragma once
// The commands of backups and restore, for the command table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> backup_commands();

}  // namespace tavoline
