#pragma once
// The one way a host hands the interface's calls to the core, so that every host answers every
// call alike: dialog names go to the host's dialogs, every other name to the dispatcher, and a
// name that is neither is refused here.

#include <filesystem>
#include <functional>

#include "dispatch/app_registry.h"
#include "dispatch/command_call.h"
#include "dispatch/dialogs.h"
#include "dispatch/dispatcher.h"
#include "dispatch/task_runtime.h"

namespace tavoline {

// What a host runs once its window or server is up: registers the shared values, given the
// application's data folder or the host's reason why it could not be found.
using StartupHook =
    std::function<void(AppRegistry& registry, const Result<std::filesystem::path>& data_directory)>;

// Called on the host's main thread, or by a host without one under a lock that hands over one
// call at a time, as the dispatcher requires. The call is answered exactly once, maybe later and
// from another thread. A dialog waits for its user on a task of its own, never on the caller.
void handle_host_call(CommandDispatcher& dispatcher, TaskRuntime& runtime, DialogHost& dialogs,
                      CommandCall call);

}  // namespace tavoline
