#pragma once
// Texts cut into lines, words, characters and comma-separated pieces, and turned into UTF-16 for
// the printing calls.

#include <string>
#include <string_view>
#include <vector>

namespace tavoline::wire {

// Cut at every comma, empty pieces kept, nothing trimmed: "" gives one empty piece.
std::vector<std::string> collect_comma_list(std::string_view text);

// Lines end at a line feed, which goes with one carriage return just before it. A text ending in
// a line feed has no empty last line; "" has no lines.
std::vector<std::string> collect_text_lines(std::string_view text);

// The non-empty runs between characters with the Unicode White_Space property.
std::vector<std::string> collect_text_words(std::string_view text);

// The Unicode scalar values of the text; a byte that is not valid UTF-8 counts as U+FFFD.
std::u32string collect_text_chars(std::string_view text);

// UTF-16 code units, with and without one terminating zero unit.
std::u16string to_wide(std::string_view text);
std::u16string to_wide_nul(std::string_view text);

}  // namespace tavoline::wire
