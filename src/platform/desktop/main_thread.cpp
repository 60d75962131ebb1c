#include "platform/desktop/main_thread.h"

#include <glib.h>

namespace tavoline::desktop {

void run_on_main_thread(std::function<void()> task) {
    if (on_main_thread()) {
        task();
        return;
    }
    // Not g_main_context_invoke: from a worker it runs the task right there whenever the main
    // thread happens not to hold the context, and WebKit objects must not be touched off it.
    g_idle_add_full(
        G_PRIORITY_DEFAULT,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(task)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

bool on_main_thread() {
    return g_main_context_is_owner(g_main_context_default());
}

}  // namespace tavoline::desktop
