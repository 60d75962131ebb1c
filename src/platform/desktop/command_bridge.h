#pragma once
// The page's way into the core: a script defines window.__TAVOLINE__.invoke(name, args), which
// posts {name, args} to a script message handler with a reply. Dialog names go to the native
// dialogs, everything else to the command dispatcher; each call's promise resolves with the
// command's value or rejects with its message.

#include <webkit2/webkit2.h>

#include <optional>
#include <string>
#include <string_view>

#include "dispatch/dialogs.h"
#include "dispatch/dispatcher.h"
#include "dispatch/task_runtime.h"

namespace tavoline::desktop {

class CommandBridge {
  public:
    CommandBridge(CommandDispatcher& dispatcher, TaskRuntime& runtime, DialogHost& dialogs)
        : dispatcher_(dispatcher), runtime_(runtime), dialogs_(dialogs) {}

    // Adds the page script and the message handler to a view's content manager.
    void attach(WebKitUserContentManager* manager);

    // Main thread only. `arguments` is the call's JSON text, none for a byte payload. The reply
    // may come later from any thread.
    void handle(std::string name, std::optional<std::string_view> arguments, ReplySink reply);

  private:
    CommandDispatcher& dispatcher_;
    TaskRuntime& runtime_;
    DialogHost& dialogs_;
};

}  // namespace tavoline::desktop
