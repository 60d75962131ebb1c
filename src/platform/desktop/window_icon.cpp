/*
 * Registers the built-in icon resource, loads the PNG sizes found there and makes them every
 * window's default icon. A size that fails to load is skipped.
 */
#include "platform/desktop/window_icon.h"

#include <gtk/gtk.h>

#include <string>

// Generated from window_icons.gresource.xml at build time (and compiled as C++).
void tavoline_icons_register_resource();

namespace tavoline::desktop {

void set_default_window_icon() {
    tavoline_icons_register_resource();
    GList* icons = nullptr;
    for (const char* size : {"16", "32", "48", "256"}) {
        std::string path = std::string("/com/tavoline/pos/icons/") + size + ".png";
        if (GdkPixbuf* icon = gdk_pixbuf_new_from_resource(path.c_str(), nullptr)) {
            icons = g_list_append(icons, icon);
        }
    }
    gtk_window_set_default_icon_list(icons);
    // GTK keeps its own references to the icons, so the list and this function's references are
    // released here.
    g_list_free_full(icons, g_object_unref);
}

}  // namespace tavoline::desktop
