#pragma once
// The fixed configuration the desktop program is built with: its identity, the window "main", the
// security policy of the web view and the embedded interface files. Assembled once at start and
// never changed while the program runs.

#include <string>

#include "platform/embedded_assets.h"

namespace tavoline::desktop {

struct WindowSettings {
    std::string label;
    std::string title;
    int width = 0;
    int height = 0;
    int min_width = 0;
    int min_height = 0;
    bool resizable = true;
};

struct ApplicationContext {
    std::string product_name;
    std::string identifier;
    WindowSettings main_window;
    std::string entry_path;  // the interface file the window opens, from the table's root
    std::string security_policy;
    platform::AssetTable assets;
    bool developer_tools = false;
};

ApplicationContext build_application_context();

}  // namespace tavoline::desktop
