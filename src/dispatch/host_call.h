#pragma once
// The one way a host hands the interface's calls to the core, so that every host answers every
// call alike: the arguments are read here, the start's progress is answered here, dialog names go
// to the host's dialogs, every other name to the dispatcher, and a name that is none of these is
// refused here.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dispatch/app_registry.h"
#include "dispatch/command_call.h"
#include "dispatch/dialogs.h"
#include "dispatch/dispatcher.h"
#include "dispatch/task_runtime.h"

namespace tavoline {

// Finds the application's data folder, or gives the host's reason why it could not be found.
using DataDirectoryFinder = std::function<Result<std::filesystem::path>()>;

// What a host runs once its window or server is up: starts registering the shared values on the
// host's workers and returns at once; the host's main thread must stay free to paint and to
// answer meanwhile.
using StartupHook =
    std::function<void(AppRegistry& registry, TaskRuntime& runtime, DataDirectoryFinder find)>;

// Arguments are never more than a few levels deep; a deeper text is refused before any of it is
// built, since building a value nested a million levels deep takes gigabytes.
inline constexpr std::size_t kMaxArgumentNesting = 64;

// Said when a call's text is not JSON: no command may run on what it could not read, not even one
// that takes no arguments.
inline constexpr std::string_view kNotJsonText =
    "The request was not valid JSON, so nothing was done.";
inline constexpr std::string_view kNotUtf8Text =
    "The request was not valid UTF-8 text, so nothing was done.";

// The call's argument value from the text the host received, read to its last byte, with the keys
// it wrote twice; a refusal for nesting deeper than `kMaxArgumentNesting` or for a text that is not
// JSON (a NUL byte anywhere, or anything but white space after the value, included).
Result<wire::ParsedArguments> read_call_arguments(std::string_view text);

// Called on the host's main thread, or by a host without one under a lock that hands over one
// call at a time, as the dispatcher requires. `arguments` is the JSON text of the call's argument,
// or none for a raw byte payload (which the commands that take arguments refuse); a name holding a
// NUL byte is refused as unreadable, since a host that passed it on as C text would cut it. The
// call is answered exactly once through `reply`, maybe later and from another thread. A dialog
// waits for its user on a task of its own, never on the caller.
void handle_host_call(CommandDispatcher& dispatcher, TaskRuntime& runtime, DialogHost& dialogs,
                      std::string name, std::optional<std::string_view> arguments, ReplySink reply);

}  // namespace tavoline
