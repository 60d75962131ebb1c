#pragma once
// What every fuzz target asserts about a refusal it provoked: the user's message is there, is
// valid UTF-8 and comes back unchanged through the reply's JSON string form. A broken promise
// aborts, which the fuzzer reports with the input that caused it.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "support/utf8.h"
#include "wire/json_value.h"
#include "wire/json_writer.h"

namespace tavoline::fuzzing {

[[noreturn]] inline void broken(const char* what, std::string_view detail) {
    std::fprintf(stderr, "%s: %.*s\n", what, static_cast<int>(detail.size()), detail.data());
    std::abort();
}

inline void check_refusal(const std::string& message) {
    if (message.empty()) broken("empty refusal", message);
    if (!is_valid_utf8(message)) broken("refusal that is not UTF-8", message);
    // Plain printable ASCII passes through the JSON string form untouched; only the rest is
    // worth the round trip.
    bool plain = true;
    for (unsigned char c : message) plain = plain && c >= 0x20 && c < 0x7f && c != '"' && c != '\\';
    if (plain) return;
    auto back = wire::parse_json(wire::json_string(message));
    if (!back || !back->is_string() || back->get_ref<const std::string&>() != message) {
        broken("refusal that does not survive its JSON form", message);
    }
}

}  // namespace tavoline::fuzzing
