#pragma once
// The commands of the catalogue, the rate card and discounts, for the command table.

#include <vector>

#include "dispatch/command_table.h"

namespace tavoline {

std::vector<CommandEntry> catalogue_commands();

}  // namespace tavoline
