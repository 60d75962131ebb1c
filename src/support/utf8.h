#pragma once
// UTF-8 checks shared by everything that turns outside bytes into text.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavoline {

// Length of the valid UTF-8 sequence that starts at `i`, or 0 when the bytes there do not form
// one (overlong forms, surrogates and values above U+10FFFF are not valid).
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);

// The text with every byte that is not part of a valid sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view text);

bool is_valid_utf8(std::string_view text);

// Characters (Unicode scalar values); a byte that starts no valid sequence counts as one.
std::size_t utf8_char_count(std::string_view text);

// The first `count` characters of the text, or all of it when it is shorter.
std::string_view utf8_prefix(std::string_view text, std::size_t count);

}  // namespace tavoline
