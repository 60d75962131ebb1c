#pragma once
// Drives the real dispatcher the way a host does and waits for the one reply.

#include <functional>
#include <future>
#include <map>
#include <optional>
#include <string>

#include "dispatch/dispatcher.h"
#include "wire/json_value.h"

namespace tavoline::testing {

struct Reply {
    bool handled = false;
    bool ok = false;
    std::string json;  // the value's JSON text, or the refusal message as a JSON string
    std::string message() const {
        auto parsed = wire::parse_json(json);
        return parsed && parsed->is_string() ? parsed->get<std::string>() : json;
    }
};

// `args` none stands for a raw byte payload.
inline Reply call_command_value(
    CommandDispatcher& dispatcher, const std::string& name, std::optional<wire::Json> args,
    std::map<std::string, std::string, std::less<>> repeated_keys = {}) {
    std::promise<CommandReply> promise;
    auto future = promise.get_future();
    CommandCall call;
    call.name = name;
    call.args = std::move(args);
    call.repeated_keys = std::move(repeated_keys);
    call.reply = [&promise](CommandReply reply) { promise.set_value(std::move(reply)); };
    Reply reply;
    reply.handled = dispatcher.dispatch_counter_command(std::move(call));
    if (!reply.handled) return reply;
    CommandReply answer = future.get();
    reply.ok = answer.ok;
    reply.json = std::move(answer.json);
    return reply;
}

inline Reply call_command(CommandDispatcher& dispatcher, const std::string& name,
                          const std::string& args_json) {
    // Read as a host reads a call's text; a text that is not JSON stands for a byte payload here.
    auto parsed = wire::parse_json_arguments(args_json);
    if (!parsed) return call_command_value(dispatcher, name, std::nullopt);
    return call_command_value(dispatcher, name, std::move(parsed->value),
                              std::move(parsed->repeated_keys));
}

}  // namespace tavoline::testing
