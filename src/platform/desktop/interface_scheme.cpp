#include "platform/desktop/interface_scheme.h"

#include <gio/gio.h>
#include <libsoup/soup.h>

namespace tavoline::desktop {
namespace {

void refuse_request(WebKitURISchemeRequest* request, const std::string& message) {
    // Every refusal, whether a foreign address or a missing asset, is reported as not found.
    GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message.c_str());
    webkit_uri_scheme_request_finish_error(request, error);
    g_error_free(error);
}

void serve_request(WebKitURISchemeRequest* request, gpointer data) {
    const auto& context = *static_cast<const ApplicationContext*>(data);
    const char* uri = webkit_uri_scheme_request_get_uri(request);
    // The handler receives any tavoline: URI. A different host, any port or a user part is refused
    // here.
    if (!is_interface_uri(uri)) {
        refuse_request(request, std::string("Not an interface address: ") + (uri ? uri : ""));
        return;
    }
    const char* path = webkit_uri_scheme_request_get_path(request);
    auto served = platform::serve_asset(context.assets, path ? path : "");
    if (!served) {
        refuse_request(request, served.message());
        return;
    }

    // The body moves to the heap, and the GBytes frees it through the callback when its last
    // reference goes, so the bytes are not copied again.
    auto* body = new std::string(std::move(served->body));
    GBytes* bytes = g_bytes_new_with_free_func(
        body->data(), body->size(), [](gpointer owner) { delete static_cast<std::string*>(owner); },
        body);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(g_bytes_get_size(bytes)));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    webkit_uri_scheme_response_set_content_type(response, served->content_type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_append(headers, "Content-Type", served->content_type.c_str());
    if (served->is_html) {
        // Only HTML documents carry the security policy header.
        soup_message_headers_append(headers, "Content-Security-Policy",
                                    context.security_policy.c_str());
    }
    webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
    webkit_uri_scheme_request_finish_with_response(request, response);
    // Drops the references taken here. The body's free function runs once WebKit also lets go of
    // the bytes.
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

}  // namespace

void register_interface_scheme(WebKitWebContext* web_context, const ApplicationContext& context) {
    // Every request callback gets this pointer to `context`, and no destroy function is given, so
    // the caller must keep it alive.
    webkit_web_context_register_uri_scheme(web_context, kInterfaceScheme, serve_request,
                                           const_cast<ApplicationContext*>(&context), nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kInterfaceScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kInterfaceScheme);
}

std::string interface_uri(std::string_view path) {
    std::string uri = std::string(kInterfaceScheme) + "://" + kInterfaceHost;
    if (path.empty() || path.front() != '/') uri += '/';
    uri += path;
    return uri;
}

bool is_interface_uri(const char* uri) {
    if (!uri) return false;
    GUri* parsed = g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr);
    if (!parsed) return false;
    const char* scheme = g_uri_get_scheme(parsed);
    const char* host = g_uri_get_host(parsed);
    bool ours = scheme && g_ascii_strcasecmp(scheme, kInterfaceScheme) == 0 && host &&
                g_ascii_strcasecmp(host, kInterfaceHost) == 0 && g_uri_get_port(parsed) == -1 &&
                g_uri_get_userinfo(parsed) == nullptr;
    g_uri_unref(parsed);
    return ours;
}

}  // namespace tavoline::desktop
