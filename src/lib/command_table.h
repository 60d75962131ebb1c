#pragma once
// The 75 commands of the command surface, each with its argument reader and handler.

#include <string_view>

#include "lib/command_binding.h"

namespace tavoline {

struct CommandEntry {
    std::string_view name;
    CommandRunner run;
};

// Exact, case-sensitive, whole-name match; null for a name that is not a command.
const CommandEntry* find_command(std::string_view name);

// Every command name, in table order.
std::vector<std::string_view> command_names();

inline constexpr std::string_view kLockCommand = "counter_lock";

}  // namespace tavoline
