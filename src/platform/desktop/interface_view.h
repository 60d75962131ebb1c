#pragma once
// The web view that shows the embedded interface and nothing else: no other origin, no new
// windows, no files dropped in from outside, no page zoom, developer tools only in debug builds.

#include <webkit2/webkit2.h>

#include "platform/desktop/application_context.h"
#include "platform/desktop/command_bridge.h"

namespace tavoline::desktop {

// Main thread only. `context` and `bridge` must outlive the view.
WebKitWebView* create_interface_view(const ApplicationContext& context, CommandBridge& bridge);

// Starts loading the interface's entry document.
void load_interface(WebKitWebView* view, const ApplicationContext& context);

}  // namespace tavoline::desktop
