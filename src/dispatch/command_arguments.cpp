#include "dispatch/command_arguments.h"

namespace tavoline {

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason) {
    std::string text = "invalid args `";
    text.append(key).append("` for command `").append(command).append("`: ").append(reason);
    return text;
}

namespace detail {

const records::Json* find_argument(const records::Json& args, std::string_view key) {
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

}  // namespace detail
}  // namespace tavoline
