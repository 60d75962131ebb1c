#pragma once
// The parsed JSON value that every reader works on. Its objects keep one value per key (the last
// one written) and visit keys in ascending byte order, which the readers' error order relies on.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tavoline::wire {

using Json = nlohmann::json;

// Parses a complete JSON text; none when the text is not JSON.
std::optional<Json> parse_json(std::string_view text);

// A call's argument text, parsed. The parsed value keeps one value per key, so a key written twice
// would be taken silently with its last value; the repeats are noted here instead, for the
// argument readers to refuse.
struct ParsedArguments {
    Json value;
    // For each member of a top-level object whose value holds an object with a key written twice,
    // the first such key in the text; a member written twice itself is noted under its own key.
    std::map<std::string, std::string, std::less<>> repeated_keys;
};

// As `parse_json`, noting repeated keys; none when the text is not JSON.
std::optional<ParsedArguments> parse_json_arguments(std::string_view text);

// How a found value is named in "invalid type" and "invalid value" texts.
std::string describe_found(const Json& value);

}  // namespace tavoline::wire
