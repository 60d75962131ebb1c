#pragma once
// Readers of single JSON values by kind. Their failure texts reach the shop user inside
// "invalid args `{}` for command `{}`: {}", so the wording is part of the command interface.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/result.h"
#include "wire/json_value.h"

namespace tavoline::wire {

// The names that stand as the expectation of integer and floating point fields.
inline constexpr const char* kU32Name = "u32";
inline constexpr const char* kI64Name = "i64";
inline constexpr const char* kF64Name = "f64";

Failure invalid_type(const Json& found, std::string_view expected);
Failure invalid_value(const Json& found, std::string_view expected);

Result<std::string> read_text(const Json& value);
Result<bool> read_bool(const Json& value);
Result<std::uint32_t> read_u32(const Json& value);
Result<std::int64_t> read_i64(const Json& value);
Result<double> read_f64(const Json& value);
Result<std::vector<std::string>> read_text_list(const Json& value);

// Reads each element of an array with `read_element`; the first failure ends the read.
template <class Reader>
auto read_list(const Json& value, Reader read_element)
    -> Result<std::vector<typename std::decay_t<decltype(*read_element(value))>>> {
    using Element = typename std::decay_t<decltype(*read_element(value))>;
    if (!value.is_array()) return invalid_type(value, "a sequence");
    std::vector<Element> items;
    items.reserve(value.size());
    for (const Json& element : value) {
        auto item = read_element(element);
        if (!item) return std::move(item).failure();
        items.push_back(std::move(*item));
    }
    return items;
}

// Null reads as none; any other value goes to the inner reader.
template <class Reader>
auto read_nullable(const Json& value, Reader read_inner)
    -> Result<std::optional<typename std::decay_t<decltype(*read_inner(value))>>> {
    using Inner = typename std::decay_t<decltype(*read_inner(value))>;
    if (value.is_null()) return std::optional<Inner>{};
    auto inner = read_inner(value);
    if (!inner) return std::move(inner).failure();
    return std::optional<Inner>{std::move(*inner)};
}

}  // namespace tavoline::wire
