#pragma once
// The parsed JSON value that every reader works on. Its objects keep one value per key (the last
// one written) and visit keys in ascending byte order, which the readers' error order relies on.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tavoline::records {

using Json = nlohmann::json;

// Parses a complete JSON text; none when the text is not JSON.
std::optional<Json> parse_json(std::string_view text);

// How a found value is named in "invalid type" and "invalid value" texts.
std::string describe_found(const Json& value);

}  // namespace tavoline::records
