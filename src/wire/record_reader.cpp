/*
 * Formats the failure texts that the record reader engine returns, and lists an object's members
 * for it. members_of pairs each key with a pointer into the object, so the members stay valid only
 * while that object lives unchanged.
 */
#include "wire/record_reader.h"

namespace tavoline::wire {

std::string expected_struct(std::string_view name) {
    return "struct " + std::string(name);
}

namespace engine {

Failure missing_field(std::string_view key) {
    return fail("missing field `" + std::string(key) + "`");
}

Failure duplicate_field(std::string_view key) {
    return fail("duplicate field `" + std::string(key) + "`");
}

// One declared key gives "expected `a`", two give "`a` or `b`", and three or more give "one of
// `a`, `b`, `c`".
Failure unknown_field(std::string_view key, std::span<const std::string_view> declared) {
    std::string text = "unknown field `" + std::string(key) + "`, expected ";
    auto quoted = [](std::string_view name) { return "`" + std::string(name) + "`"; };
    if (declared.size() == 1) {
        text += quoted(declared[0]);
    } else if (declared.size() == 2) {
        text += quoted(declared[0]) + " or " + quoted(declared[1]);
    } else {
        text += "one of ";
        for (std::size_t i = 0; i < declared.size(); ++i) {
            if (i > 0) text += ", ";
            text += quoted(declared[i]);
        }
    }
    return fail(std::move(text));
}

// position is the index of the first absent element: a two-element array for three-field struct T
// gives "invalid length 2, expected struct T with 3 elements".
Failure too_short(std::size_t position, std::string_view name, std::size_t field_count) {
    return fail("invalid length " + std::to_string(position) + ", expected struct " +
                std::string(name) + " with " + std::to_string(field_count) + " elements");
}

// Length 4 against 3 fields gives "invalid length 4, expected fewer elements in array" or "invalid
// length 4, expected 3 elements in sequence".
Failure too_long(std::size_t length, std::size_t field_count, OverLongArray style) {
    std::string expected = style == OverLongArray::fewer_elements
                               ? std::string("fewer elements in array")
                               : std::to_string(field_count) + " elements in sequence";
    return fail("invalid length " + std::to_string(length) + ", expected " + expected);
}

std::vector<Member> members_of(const Json& object) {
    std::vector<Member> members;
    members.reserve(object.size());
    // An iterator loop is used because key() is only available on the iterator; members keep the
    // object's iteration order.
    for (auto it = object.begin(); it != object.end(); ++it) {
        members.emplace_back(it.key(), &it.value());
    }
    return members;
}

}  // namespace engine
}  // namespace tavoline::wire
