/*
 * Fills the fixed desktop configuration: the shared application id, window "main" at 1280×820 and
 * no smaller than 960×640, the entry file, policy and assets.
 */
#include "platform/desktop/application_context.h"

#include "platform/data_directory.h"

namespace tavoline::desktop {

ApplicationContext build_application_context() {
    ApplicationContext context;
    context.product_name = "Tavoline POS";
    context.identifier = platform::kApplicationId;
    context.main_window = WindowSettings{
        .label = "main",
        .title = "Tavoline POS",
        .width = 1280,
        .height = 820,
        .min_width = 960,
        .min_height = 640,
        .resizable = true,
    };
    context.entry_path = "index.html";
    context.security_policy = platform::content_security_policy();
    context.assets = platform::embedded_asset_table();
#ifdef TAVOLINE_DEVELOPER_TOOLS
    // Only builds that define TAVOLINE_DEVELOPER_TOOLS enable the view's developer extras.
    context.developer_tools = true;
#endif
    return context;
}

}  // namespace tavoline::desktop
