/*
 * Parses JSON text without exceptions and names found values for error messages. parse_json gives
 * none on malformed text. parse_json_arguments does the same, but a parse callback watches the
 * events to record keys written twice inside an object, which the parsed value alone would
 * collapse to the last one. describe_found renders a value's kind and, for scalars, its content.
 */
#include "wire/json_value.h"

#include <set>
#include <vector>

#include "support/number_text.h"

namespace tavoline::wire {

std::optional<Json> parse_json(std::string_view text) {
    // With exceptions off, a malformed text yields a discarded value instead of throwing, which is
    // tested next.
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return std::nullopt;
    return value;
}

std::optional<ParsedArguments> parse_json_arguments(std::string_view text) {
    ParsedArguments parsed;
    // One entry per open array or object, innermost last: the keys met so far in an object, none
    // for an array.
    std::vector<std::optional<std::set<std::string, std::less<>>>> open;
    std::string member;  // the top-level member being read
    // The callback only observes: it always returns true, so no value is dropped from the result.
    Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& value) {
        switch (event) {
            case Json::parse_event_t::object_start:
                // An object opens an engaged, empty key set; an array opens a disengaged entry, so
                // its elements' keys are never compared with each other.
                open.emplace_back(std::in_place);
                break;
            case Json::parse_event_t::array_start:
                open.emplace_back();
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                if (!open.empty()) open.pop_back();
                break;
            case Json::parse_event_t::key: {
                if (open.empty() || !open.back()) break;
                const auto& key = value.get_ref<const Json::string_t&>();
                // At depth one a key names the top-level member, and any repeat found deeper is
                // filed under that member.
                if (open.size() == 1) member = key;
                // try_emplace keeps only the first repeat per member:
                // {"a":{"x":1,"x":2,"y":3,"y":4}} notes a → x. A top-level {"a":1,"a":2} notes a →
                // a, because member was just set to the key.
                if (!open.back()->insert(key).second) parsed.repeated_keys.try_emplace(member, key);
                break;
            }
            case Json::parse_event_t::value:
                break;
        }
        return true;
    };
    parsed.value = Json::parse(text, watch, /*allow_exceptions=*/false);
    if (parsed.value.is_discarded()) return std::nullopt;
    return parsed;
}

namespace {

std::string escape_for_message(const std::string& text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size() + 2);
    for (unsigned char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\0':
                out += "\\0";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u{";
                    // The high digit is written only when it is nonzero.
                    if (c >= 0x10) out += kHex[c >> 4];
                    out += kHex[c & 0xf];
                    out += '}';
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

}  // namespace

std::string describe_found(const Json& value) {
    switch (value.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return value.get_ref<const Json::boolean_t&>() ? "boolean `true`" : "boolean `false`";
        // Unsigned and signed integers are both named "integer", so a message does not depend on
        // how the parser stored the number.
        case Json::value_t::number_unsigned:
            return "integer `" + std::to_string(value.get_ref<const Json::number_unsigned_t&>()) +
                   "`";
        case Json::value_t::number_integer:
            return "integer `" + std::to_string(value.get_ref<const Json::number_integer_t&>()) +
                   "`";
        case Json::value_t::number_float:
            return "floating point `" +
                   shortest_decimal(value.get_ref<const Json::number_float_t&>()) + "`";
        case Json::value_t::string:
            return "string \"" + escape_for_message(value.get_ref<const Json::string_t&>()) + "\"";
        case Json::value_t::array:
            return "sequence";
        case Json::value_t::object:
            return "map";
        case Json::value_t::binary:
            return "byte array";
        // A discarded value falls out of the switch to "unknown value".
        case Json::value_t::discarded:
            break;
    }
    return "unknown value";
}

}  // namespace tavoline::wire
