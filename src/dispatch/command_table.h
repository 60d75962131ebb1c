#pragma once
// The command surface as the dispatcher sees it: names bound to their runners. The program's one
// table is joined in app/ from one list per subsystem, so the dispatcher never includes a handler.

#include <cstddef>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dispatch/command_binding.h"

namespace tavoline {

struct CommandEntry {
    std::string_view name;  // points at a string literal, so it outlives any copy of the table
    CommandRunner run;
};

inline constexpr std::string_view kLockCommand = "counter_lock";

class CommandTable {
  public:
    explicit CommandTable(std::vector<CommandEntry> entries);

    // Exact, case-sensitive, whole-name match; null for a name that is not a command.
    const CommandEntry* find(std::string_view name) const;

    // Every command name, in table order.
    std::vector<std::string_view> names() const;

  private:
    std::vector<CommandEntry> entries_;
    std::unordered_map<std::string_view, std::size_t> index_;
};

}  // namespace tavoline
