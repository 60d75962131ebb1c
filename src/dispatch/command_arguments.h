#pragma once
// Taking a command's named arguments from its call, one by one in the command's order, stopping
// at the first failure. The texts are part of the command interface.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dispatch/command_call.h"
#include "wire/value_readers.h"

namespace tavoline {

std::string invalid_args_text(std::string_view key, std::string_view command,
                              std::string_view reason);

// An argument the command cannot do without.
template <class T>
struct Required {
    using value_type = T;
    const char* key;
    std::function<Result<T>(const wire::Json&)> read;
};

// An argument that may be absent or null; both give none.
template <class T>
struct Optional {
    using value_type = std::optional<T>;
    const char* key;
    std::function<Result<T>(const wire::Json&)> read;
};

namespace detail {

// The member under `key`, or null when the argument value is not an object or lacks it. The
// byte-payload case is handled by the caller.
const wire::Json* find_argument(const wire::Json& args, std::string_view key);
std::string bytes_payload_reason(std::string_view command, std::string_view key);
std::string missing_key_reason(std::string_view command, std::string_view key);
// "duplicate field `{}`" when the call's text wrote a key twice within the argument under `key`:
// its parsed value kept only the last one, which the command must not take as meant.
std::optional<std::string> repeated_key_reason(const CommandCall& call, std::string_view key);

}  // namespace detail

template <class T>
Result<T> take_command_argument(const CommandCall& call, const Required<T>& argument) {
    if (!call.args) {
        return fail(invalid_args_text(argument.key, call.name,
                                      detail::bytes_payload_reason(call.name, argument.key)));
    }
    const wire::Json* member = detail::find_argument(*call.args, argument.key);
    if (!member) {
        return fail(invalid_args_text(argument.key, call.name,
                                      detail::missing_key_reason(call.name, argument.key)));
    }
    if (auto repeated = detail::repeated_key_reason(call, argument.key)) {
        return fail(invalid_args_text(argument.key, call.name, *repeated));
    }
    auto value = argument.read(*member);
    if (!value) return fail(invalid_args_text(argument.key, call.name, value.message()));
    return std::move(*value);
}

template <class T>
Result<std::optional<T>> take_command_argument(const CommandCall& call,
                                               const Optional<T>& argument) {
    if (!call.args) {
        return fail(invalid_args_text(argument.key, call.name,
                                      detail::bytes_payload_reason(call.name, argument.key)));
    }
    const wire::Json* member = detail::find_argument(*call.args, argument.key);
    if (!member) return std::optional<T>{};
    if (auto repeated = detail::repeated_key_reason(call, argument.key)) {
        return fail(invalid_args_text(argument.key, call.name, *repeated));
    }
    if (member->is_null()) return std::optional<T>{};
    auto value = argument.read(*member);
    if (!value) return fail(invalid_args_text(argument.key, call.name, value.message()));
    return std::optional<T>{std::move(*value)};
}

// The kinds of the command table.
inline Required<std::string> text(const char* key) {
    return {key, wire::read_text};
}
inline Optional<std::string> text_or_null(const char* key) {
    return {key, wire::read_text};
}
inline Required<std::uint32_t> u32(const char* key) {
    return {key, wire::read_u32};
}
inline Required<std::int64_t> i64(const char* key) {
    return {key, wire::read_i64};
}
inline Required<bool> boolean(const char* key) {
    return {key, wire::read_bool};
}
inline Required<std::vector<std::string>> text_list(const char* key) {
    return {key, wire::read_text_list};
}

// A record argument, read by its record's own reader.
template <class T>
Required<T> record(const char* key, Result<T> (*read)(const wire::Json&)) {
    return {key, read};
}

template <class T>
Optional<T> record_or_null(const char* key, Result<T> (*read)(const wire::Json&)) {
    return {key, read};
}

}  // namespace tavoline
