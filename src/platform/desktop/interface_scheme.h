#pragma once
// The origin the embedded interface is served from: tavoline://app/. The scheme is registered as
// secure and CORS-enabled so the interface's module script loads like one from a web server.

#include <string>
#include <string_view>

#include <webkit2/webkit2.h>

#include "platform/desktop/application_context.h"

namespace tavoline::desktop {

inline constexpr const char* kInterfaceScheme = "tavoline";
inline constexpr const char* kInterfaceHost = "app";

// Registers the scheme on `web_context`; every request is answered from `context.assets`, which
// must outlive the web context.
void register_interface_scheme(WebKitWebContext* web_context, const ApplicationContext& context);

std::string interface_uri(std::string_view path);

// True only for URIs of our own origin: the scheme, the host, no port and no user part.
bool is_interface_uri(const char* uri);

}  // namespace tavoline::desktop
