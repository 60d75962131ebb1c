#include "platform/desktop/main_thread.h"

#include <glib.h>

namespace tavoline::desktop {

void run_on_main_thread(std::function<void()> task) {
    g_main_context_invoke_full(
        nullptr, G_PRIORITY_DEFAULT,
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
