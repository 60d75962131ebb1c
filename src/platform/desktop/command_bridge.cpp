#include "platform/desktop/command_bridge.h"

#include <atomic>
#include <memory>

#include "dispatch/host_call.h"
#include "platform/desktop/main_thread.h"
#include "wire/json_writer.h"

namespace tavoline::desktop {
namespace {

constexpr const char* kHandlerName = "tavoline";

// Runs before any script of the page. The handler is taken now so that a page script replacing
// window.webkit later cannot redirect the calls.
constexpr const char* kPageScript = R"JS(
(function () {
  "use strict";
  var channel = window.webkit.messageHandlers.tavoline;
  function invoke(name, args) {
    var call = { name: String(name) };
    // A message reaches the host as plain data, so a byte payload would arrive as an ordinary
    // object; it is marked instead and delivered to the command as bytes.
    if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
      call.bytes = true;
    } else {
      call.args = args === undefined ? {} : args;
    }
    try {
      return channel.postMessage(call);
    } catch (error) {
      return Promise.reject(error);
    }
  }
  Object.defineProperty(window, "__TAVOLINE__", {
    value: Object.freeze({ host: "desktop", invoke: invoke }),
  });
})();
)JS";

// The reply of one page call, owned by exactly one of: the call's reply sink before it fires, the
// main-loop task that delivers it. WebKit objects are touched on the main thread only.
struct PageReply {
    WebKitScriptMessageReply* reply;
    JSCContext* context;
};

void deliver(PageReply* target, const CommandReply& answer) {
    if (answer.ok) {
        JSCValue* value = jsc_value_new_from_json(target->context, answer.json.c_str());
        if (value) {
            webkit_script_message_reply_return_value(target->reply, value);
            g_object_unref(value);
        } else {
            jsc_context_clear_exception(target->context);
            webkit_script_message_reply_return_error_message(
                target->reply, "The reply of the command could not be read.");
        }
    } else {
        // A refusal carries its message as a JSON string.
        auto message = wire::parse_json(answer.json);
        std::string text =
            message && message->is_string() ? message->get<std::string>() : answer.json;
        webkit_script_message_reply_return_error_message(target->reply, text.c_str());
    }
    webkit_script_message_reply_unref(target->reply);
    g_object_unref(target->context);
    delete target;
}

ReplySink reply_sink(std::shared_ptr<std::atomic<PageReply*>> slot) {
    return [slot](CommandReply answer) {
        PageReply* target = slot->exchange(nullptr);
        if (!target) return;
        run_on_main_thread([target, answer = std::move(answer)] { deliver(target, answer); });
    };
}

// Read to its last byte: as C text, a name holding a NUL byte would be cut there and could name
// another command.
std::string text_property(JSCValue* object, const char* name) {
    std::string text;
    if (!jsc_value_is_object(object)) return text;
    JSCValue* value = jsc_value_object_get_property(object, name);
    if (jsc_value_is_string(value)) {
        if (GBytes* bytes = jsc_value_to_string_as_bytes(value)) {
            gsize size = 0;
            const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
            if (data) text.assign(data, size);
            g_bytes_unref(bytes);
        }
    }
    g_object_unref(value);
    return text;
}

bool has_true_property(JSCValue* object, const char* name) {
    if (!jsc_value_is_object(object)) return false;
    JSCValue* value = jsc_value_object_get_property(object, name);
    bool flag = jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
    g_object_unref(value);
    return flag;
}

// The call's argument as JSON text; none for a byte payload. A value JSON cannot carry gives the
// empty text, which is not JSON and so is refused before any command runs.
std::optional<std::string> arguments_of(JSCValue* message) {
    if (!jsc_value_is_object(message) || has_true_property(message, "bytes")) return std::nullopt;
    JSCValue* args = jsc_value_object_get_property(message, "args");
    std::optional<std::string> json = std::string();
    if (char* text = jsc_value_to_json(args, 0)) {
        json = text;
        g_free(text);
    } else {
        jsc_context_clear_exception(jsc_value_get_context(args));
    }
    g_object_unref(args);
    return json;
}

gboolean on_page_message(WebKitUserContentManager*, JSCValue* message,
                         WebKitScriptMessageReply* reply, gpointer data) {
    auto* bridge = static_cast<CommandBridge*>(data);
    auto slot = std::make_shared<std::atomic<PageReply*>>(new PageReply{
        webkit_script_message_reply_ref(reply),
        JSC_CONTEXT(g_object_ref(jsc_value_get_context(message))),
    });
    auto arguments = arguments_of(message);
    bridge->handle(text_property(message, "name"),
                   arguments ? std::optional<std::string_view>(*arguments) : std::nullopt,
                   reply_sink(std::move(slot)));
    return TRUE;
}

}  // namespace

void CommandBridge::attach(WebKitUserContentManager* manager) {
    WebKitUserScript* script =
        webkit_user_script_new(kPageScript, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(manager, script);
    webkit_user_script_unref(script);
    std::string signal = std::string("script-message-with-reply-received::") + kHandlerName;
    g_signal_connect(manager, signal.c_str(), G_CALLBACK(on_page_message), this);
    webkit_user_content_manager_register_script_message_handler_with_reply(manager, kHandlerName,
                                                                           nullptr);
}

void CommandBridge::handle(std::string name, std::optional<std::string_view> arguments,
                           ReplySink reply) {
    handle_host_call(dispatcher_, runtime_, dialogs_, std::move(name), arguments, std::move(reply));
}

}  // namespace tavoline::desktop
