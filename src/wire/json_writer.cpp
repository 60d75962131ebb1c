/*
 * Builds compact JSON text in one string buffer. append_escaped writes a quoted string, escaping
 * ASCII controls itself and handing every byte from 0x80 up to append_repaired_utf8. JsonWriter
 * keeps a stack of comma flags, one per open container, and an after_key_ flag. Every call that
 * starts an element goes through separate() first, so commas fall between elements but never
 * between a key and its value. Callers must balance begin and end calls and follow each key with
 * exactly one value.
 */
#include "wire/json_writer.h"

#include <cmath>

#include "support/number_text.h"
#include "support/utf8.h"

namespace tavoline::wire {
namespace {

void append_escaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            // The repair routine takes over at a byte of 0x80 or more, and its return value moves
            // i past the bytes it handled; the continue skips the ++i below.
            i += append_repaired_utf8(out, text, i);
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case 0x08:
                out += "\\b";
                break;
            case 0x09:
                out += "\\t";
                break;
            case 0x0A:
                out += "\\n";
                break;
            case 0x0C:
                out += "\\f";
                break;
            case 0x0D:
                out += "\\r";
                break;
            default:
                if (c < 0x20) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xF];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
}

}  // namespace

std::string json_string(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    append_escaped(out, text);
    return out;
}

void JsonWriter::separate() {
    // A value right after a key follows the colon directly. The key's own call already marked the
    // container as needing a comma, so clearing the flag is all that is left to do.
    if (after_key_) {
        after_key_ = false;
        return;
    }
    // Outside any container nothing is separated, so consecutive top-level values are simply
    // concatenated.
    if (!needs_comma_.empty()) {
        if (needs_comma_.back()) out_ += ',';
        // The first element sets the flag, so every later one gets a comma: begin_array, value(1),
        // value(2), end_array gives [1,2].
        needs_comma_.back() = true;
    }
}

JsonWriter& JsonWriter::begin_object() {
    separate();
    out_ += '{';
    // A new container starts with no comma pending. Its slot in the enclosing container was
    // already set by separate().
    needs_comma_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::end_object() {
    out_ += '}';
    // Closing writes no separator; the pop returns comma tracking to the enclosing container.
    needs_comma_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::begin_array() {
    separate();
    out_ += '[';
    needs_comma_.push_back(false);
    return *this;
}

JsonWriter& JsonWriter::end_array() {
    out_ += ']';
    needs_comma_.pop_back();
    return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
    separate();
    append_escaped(out_, name);
    out_ += ':';
    after_key_ = true;
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::value(bool flag) {
    separate();
    out_ += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    separate();
    out_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(std::uint64_t number) {
    separate();
    out_ += std::to_string(number);
    return *this;
}

JsonWriter& JsonWriter::value(double number) {
    // The test comes before separate() because null() separates itself; separating twice would
    // write a second comma.
    if (!std::isfinite(number)) return null();
    separate();
    out_ += shortest_decimal(number);
    return *this;
}

JsonWriter& JsonWriter::value(float number) {
    if (!std::isfinite(number)) return null();
    separate();
    out_ += shortest_decimal(number);
    return *this;
}

JsonWriter& JsonWriter::value(std::string_view text) {
    separate();
    append_escaped(out_, text);
    return *this;
}

// The text is inserted as given, so it must already be one complete JSON value.
JsonWriter& JsonWriter::raw(std::string_view json_text) {
    separate();
    out_.append(json_text);
    return *this;
}

JsonWriter& JsonWriter::value(const Json& json) {
    // Discarded and binary values have no JSON form here and are written as null.
    switch (json.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            return null();
        case Json::value_t::boolean:
            return value(json.get_ref<const Json::boolean_t&>());
        case Json::value_t::number_integer:
            return value(static_cast<std::int64_t>(json.get_ref<const Json::number_integer_t&>()));
        case Json::value_t::number_unsigned:
            return value(
                static_cast<std::uint64_t>(json.get_ref<const Json::number_unsigned_t&>()));
        case Json::value_t::number_float:
            return value(json.get_ref<const Json::number_float_t&>());
        case Json::value_t::string:
            return value(json.get_ref<const Json::string_t&>());
        case Json::value_t::array:
            begin_array();
            // Nested containers recurse through this overload, one element at a time.
            for (const auto& element : json) value(element);
            return end_array();
        case Json::value_t::object:
            begin_object();
            // For nlohmann::json, items() visits keys in ascending order, which gives objects
            // their ascending member order.
            for (const auto& [name, member] : json.items()) {
                key(name);
                value(member);
            }
            return end_object();
        case Json::value_t::binary:
            return null();
    }
    return null();
}

}  // namespace tavoline::wire
