#pragma once
// UTF-8 checks, decoding and encoding shared by everything that turns outside bytes into text. One
// repair rule holds everywhere: each byte that does not belong to a valid sequence stands for one
// U+FFFD.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavoline {

// Length of the valid UTF-8 sequence that starts at `i`, or 0 when the bytes there do not form
// one (overlong forms, surrogates and values above U+10FFFF are not valid).
std::size_t utf8_sequence_length(std::string_view text, std::size_t i);

// Appends the sequence that starts at `i`, or U+FFFD when none does, and says how many bytes of
// `text` it took (at least 1).
std::size_t append_repaired_utf8(std::string& out, std::string_view text, std::size_t i);

// The text with every byte that is not part of a valid sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view text);

// The character that starts at `i`, U+FFFD when none does; moves `i` past what it took.
char32_t next_code_point(std::string_view text, std::size_t& i);

// Appends `c` as UTF-8; a surrogate or a value above U+10FFFF is written as U+FFFD.
void append_utf8(std::string& out, char32_t c);

bool is_valid_utf8(std::string_view text);

// Characters (Unicode scalar values); a byte that starts no valid sequence counts as one.
std::size_t utf8_char_count(std::string_view text);

// The first `count` characters of the text, or all of it when it is shorter.
std::string_view utf8_prefix(std::string_view text, std::size_t count);

}  // namespace tavoline
