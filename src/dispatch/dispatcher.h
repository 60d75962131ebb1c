#pragma once
// The single entry through which every command call enters the core.

#include <string>
#include <string_view>

#include "dispatch/app_registry.h"
#include "dispatch/command_call.h"
#include "dispatch/command_table.h"
#include "dispatch/task_runtime.h"

namespace tavoline {

class CommandDispatcher {
  public:
    CommandDispatcher(const CommandTable& commands, AppRegistry& registry, TaskRuntime& runtime)
        : commands_(commands), registry_(registry), runtime_(runtime) {}

    // Called on the host's main thread. True when the call was taken: it is then answered exactly
    // once, `counter_lock` before this returns and every other command later by its own task.
    // False for a name that is not a command; the call is dropped and the host answers
    // `command_not_found_text`.
    // A call that arrives while the start is still preparing the database is taken and held, and
    // runs, `counter_lock` included, once the start has finished.
    bool dispatch_counter_command(CommandCall call);

    StartupProgress startup_progress() const { return registry_.startup().progress(); }

  private:
    void run_command(const CommandEntry* entry, CommandCall call);

    const CommandTable& commands_;
    AppRegistry& registry_;
    TaskRuntime& runtime_;
};

std::string command_not_found_text(std::string_view name);

}  // namespace tavoline
