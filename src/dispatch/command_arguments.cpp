/*
 * Builds the refusal texts for command arguments and finds one argument's member; the header's
 * templates apply them in a fixed order: byte payload, missing key, repeated key, then the
 * reader's own message.
 */
#include "dispatch/command_arguments.h"

#include "wire/record_reader.h"

namespace tavoline {

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason) {
    std::string text = "invalid args `";
    // Example: key "name", command "rename" and reason "too long" give "invalid args `name` for
    // command `rename`: too long".
    text.append(key).append("` for command `").append(command).append("`: ").append(reason);
    return text;
}

namespace detail {

const wire::Json* find_argument(const wire::Json& args, std::string_view key) {
    // An argument value that is not an object, such as an array, is reported as a missing key
    // rather than as a wrong type.
    if (!args.is_object()) return nullptr;
    auto it = args.find(key);
    return it == args.end() ? nullptr : &*it;
}

std::string bytes_payload_reason(std::string_view command, std::string_view key) {
    std::string text = "command ";
    text.append(command).append(" expected a value for key ").append(key);
    text.append(" but the IPC call used a bytes payload");
    return text;
}

std::string missing_key_reason(std::string_view command, std::string_view key) {
    std::string text = "command ";
    text.append(command).append(" missing required key ").append(key);
    return text;
}

std::optional<std::string> repeated_key_reason(const CommandCall& call, std::string_view key) {
    auto it = call.repeated_keys.find(key);
    if (it == call.repeated_keys.end()) return std::nullopt;
    return wire::engine::duplicate_field(it->second).message;
}

}  // namespace detail
}  // namespace tavoline
