#pragma once
// The program's command table: the 75 commands of the command surface, joined from one list per
// subsystem.

#include "dispatch/command_table.h"

namespace tavoline {

// Built once, on first use, and never changed.
const CommandTable& command_table();

}  // namespace tavoline
